#!/usr/bin/env bash
# Serves a browser build on 127.0.0.1 and measures its frame rate (framerate.cjs).
# Usage: framerate.sh [build-web dir]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dir=$(cd "${1:-build-web}" && pwd)
deps=${WEB_DEPS:-$dir/deps}
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
timeout 600 "$here/../../scripts/serve-web.py" "$dir" --port "$port" --bind 127.0.0.1 \
  >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 1 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/index.html')" \
    2>/dev/null && break
  sleep 0.1
done
NODE_PATH=$deps/driver/node_modules timeout 300 node "$here/framerate.cjs" \
  "http://127.0.0.1:$port/index.html"
