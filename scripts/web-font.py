#!/usr/bin/env python3
"""Cuts the interface font down to the characters the game can show (keeping the old kerning
table, which the text renderer reads): printable ASCII (names,
numbers, typed codes) and every other character written in the game's sources and data files.

Usage: web-font.py FONT OUT SOURCE_DIR...
"""
import os
import subprocess
import sys
import tempfile


def main():
    if len(sys.argv) < 4:
        raise SystemExit(__doc__.strip().splitlines()[-1])
    font, out, dirs = sys.argv[1], sys.argv[2], sys.argv[3:]
    chars = {chr(c) for c in range(0x20, 0x7f)}
    for d in dirs:
        for root, _, files in os.walk(d):
            for f in files:
                if f.endswith(('.cpp', '.h', '.json')):
                    with open(os.path.join(root, f), encoding='utf-8') as text:
                        chars.update(c for c in text.read() if ord(c) > 0x7f)
    with tempfile.NamedTemporaryFile('w', encoding='utf-8', suffix='.txt', delete=False) as t:
        t.write(''.join(sorted(chars)))
        listing = t.name
    try:
        subprocess.run(['pyftsubset', font, '--text-file=' + listing, '--output-file=' + out,
                        '--layout-features=*', '--legacy-kern'], check=True)
    finally:
        os.unlink(listing)
    print('web-font: %d characters, %d -> %d bytes' % (len(chars), os.path.getsize(font),
                                                       os.path.getsize(out)))


if __name__ == '__main__':
    main()
