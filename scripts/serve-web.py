#!/usr/bin/env python3
"""Serves a browser build, sending each file's precompressed twin when the browser takes it.

make web writes NAME.br (brotli) and NAME.gz (gzip) beside the big files; a request for NAME
from a browser that accepts "br" (or "gzip") gets that twin's bytes with the matching
Content-Encoding and NAME's own Content-Type. Everything else is served as it stands.

Usage: serve-web.py DIR [--port N] [--bind HOST]
"""
import argparse
import email.utils
import functools
import http.server
import os
import sys

TYPES = {
    '.wasm': 'application/wasm',
    '.js': 'text/javascript',
    '.html': 'text/html; charset=utf-8',
    '.data': 'application/octet-stream',
    '.webmanifest': 'application/manifest+json',
    '.json': 'application/json',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
}
# The order the encodings are tried in: the smallest first.
ENCODINGS = (('br', '.br'), ('gzip', '.gz'))


def accepted(header):
    """The content codings an Accept-Encoding header allows (q=0 refuses one)."""
    codings = set()
    for part in (header or '').split(','):
        fields = part.strip().split(';')
        name = fields[0].strip().lower()
        q = 1.0
        for f in fields[1:]:
            f = f.strip()
            if f.startswith('q='):
                try:
                    q = float(f[2:])
                except ValueError:
                    q = 0.0
        if name and q > 0:
            codings.add(name)
    return codings


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES)

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        if os.path.isfile(path):
            codings = accepted(self.headers.get('Accept-Encoding'))
            for coding, suffix in ENCODINGS:
                twin = path + suffix
                # A twin older than its file (to the second) is stale: the file is sent.
                if (coding in codings or '*' in codings) and os.path.isfile(twin) and \
                        int(os.path.getmtime(twin)) >= int(os.path.getmtime(path)):
                    return self.send_file(twin, self.guess_type(path), coding)
        return super().send_head()

    def send_file(self, path, ctype, coding):
        f = open(path, 'rb')
        try:
            st = os.fstat(f.fileno())
            # Unchanged since the browser's copy: the worker's update check costs a header.
            since = self.headers.get('If-Modified-Since')
            if since and 'If-None-Match' not in self.headers:
                try:
                    known = email.utils.parsedate_to_datetime(since)
                    if int(st.st_mtime) <= known.timestamp():
                        self.send_response(304)
                        self.send_header('Vary', 'Accept-Encoding')
                        self.end_headers()
                        f.close()
                        return None
                except (TypeError, ValueError, OverflowError):
                    pass
            size = st.st_size
            self.send_response(200)
            self.send_header('Content-Type', ctype)
            self.send_header('Content-Encoding', coding)
            self.send_header('Content-Length', str(size))
            self.send_header('Vary', 'Accept-Encoding')
            self.send_header('Last-Modified', self.date_time_string(int(st.st_mtime)))
            self.end_headers()
            return f
        except BaseException:
            f.close()
            raise

    def end_headers(self):
        # The service worker decides what is kept; the browser's own cache always asks again.
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()

    def log_message(self, fmt, *args):
        sys.stderr.write('%s %s\n' % (self.address_string(), fmt % args))


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument('dir')
    p.add_argument('--port', type=int, default=8080)
    p.add_argument('--bind', default='127.0.0.1')
    a = p.parse_args()
    handler = functools.partial(Handler, directory=a.dir)
    server = http.server.ThreadingHTTPServer((a.bind, a.port), handler)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
