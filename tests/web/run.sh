#!/usr/bin/env bash
# Serves a browser build on 127.0.0.1 and drives it in headless chromium (drive.cjs).
# Usage: run.sh [build-web dir]. Screenshots and the console log land in <dir>/test-web/.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dir=$(cd "${1:-build-web}" && pwd)
deps=${WEB_DEPS:-$dir/deps}
out=$dir/test-web
rm -rf "$out" && mkdir -p "$out"
# The page is served from a copy, which the test may change to stand for a new build.
site=$out/site
mkdir -p "$site"
cp -rp "$dir"/index.* "$dir"/sw.js* "$dir"/manifest.webmanifest* "$dir"/icons "$site"/
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
# The server stops with this script, and by itself after ten minutes whatever happens.
timeout 600 "$here/../../scripts/serve-web.py" "$site" --port "$port" --bind 127.0.0.1 \
  >"$out/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 1 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/index.html')" \
    2>/dev/null && break
  sleep 0.1
done
"$here/../../scripts/web-sizes.sh" "$dir"
# The server answers each browser with the encoding it takes (q=0 refuses one).
python3 - "http://127.0.0.1:$port/index.wasm" <<'PY'
import sys, urllib.request
cases = [('br, gzip', 'br'), ('gzip, deflate', 'gzip'), ('br;q=0, gzip', 'gzip'), ('', None)]
for offer, want in cases:
    req = urllib.request.Request(sys.argv[1], headers={'Accept-Encoding': offer})
    with urllib.request.urlopen(req) as r:
        got = r.headers.get('Content-Encoding')
        kind = r.headers.get('Content-Type')
    if got != want or kind != 'application/wasm':
        sys.exit('test-web: FAIL: Accept-Encoding "%s" got %s (%s), not %s' % (offer, got, kind, want))
print('test-web: the server sends brotli, gzip or the file itself as each browser asks')
PY
NODE_PATH=$deps/driver/node_modules timeout 480 node "$here/drive.cjs" \
  "http://127.0.0.1:$port/index.html" "$out" "$site"
