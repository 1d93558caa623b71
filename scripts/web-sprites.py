#!/usr/bin/env python3
"""Makes the browser build's sprites: each PNG of a native build's sprite folder, palette-
quantised by pngquant when that leaves it visibly the same, with the build's "trIm" chunk put
back right after the header (where the game reads it). A picture pngquant cannot hold to the
quality floor, or does not make smaller, is copied as it is.

Usage: web-sprites.py NATIVE_SPRITES OUT_DIR
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

SIGNATURE = b'\x89PNG\r\n\x1a\n'
# Flat drawn art: this floor keeps edges and gradients as they were to the eye.
QUALITY = '90-100'


def chunks(data):
    """(type, whole chunk bytes) of a PNG after its signature."""
    at = len(SIGNATURE)
    while at + 8 <= len(data):
        (length,) = struct.unpack('>I', data[at:at + 4])
        kind = data[at + 4:at + 8]
        end = at + 12 + length
        yield kind, data[at:end]
        at = end


def with_cut(quantised, original):
    """The quantised PNG with the original's trIm chunk right after IHDR (if it had one)."""
    cut = [c for k, c in chunks(original) if k == b'trIm']
    parts = [SIGNATURE]
    for kind, whole in chunks(quantised):
        if kind == b'trIm':
            continue
        parts.append(whole)
        if kind == b'IHDR' and cut:
            parts.append(cut[0])
    return b''.join(parts)


def check_png(data, name):
    if not data.startswith(SIGNATURE):
        raise SystemExit('web-sprites: %s: not a PNG' % name)
    for kind, whole in chunks(data):
        if zlib.crc32(whole[4:-4]) & 0xffffffff != struct.unpack('>I', whole[-4:])[0]:
            raise SystemExit('web-sprites: %s: bad %s chunk' % (name, kind.decode('latin-1')))


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__.strip().splitlines()[-1])
    src, out = sys.argv[1], sys.argv[2]
    if not shutil.which('pngquant'):
        raise SystemExit('web-sprites: pngquant is missing (scripts/install-web-deps.sh)')
    before = after = kept = 0
    with tempfile.TemporaryDirectory() as tmp:
        for root, _, files in os.walk(src):
            for f in sorted(files):
                if not f.endswith('.png'):
                    continue
                path = os.path.join(root, f)
                rel = os.path.relpath(path, src)
                dest = os.path.join(out, rel)
                os.makedirs(os.path.dirname(dest), exist_ok=True)
                original = open(path, 'rb').read()
                check_png(original, rel)
                q = os.path.join(tmp, 'q.png')
                r = subprocess.run(['pngquant', '--quality', QUALITY, '--speed', '1', '--strip',
                                    '--force', '--output', q, '--', path],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                result = original
                if r.returncode == 0:
                    small = with_cut(open(q, 'rb').read(), original)
                    check_png(small, rel)
                    if len(small) < len(original):
                        result = small
                if result is original:
                    kept += 1
                with open(dest, 'wb') as w:
                    w.write(result)
                before += len(original)
                after += len(result)
    print('web-sprites: %d -> %d bytes (%d kept as they were)' % (before, after, kept))


if __name__ == '__main__':
    main()
