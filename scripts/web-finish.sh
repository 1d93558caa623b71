#!/usr/bin/env bash
# Lays out the browser build's page in DIR from the linked files in DIR/game: the page with
# its files' sizes (for the loading bar), the service worker with this build's version and
# file list, the app manifest and icons (from the native build's icon set), and a brotli and
# a gzip twin of every text or large file for scripts/serve-web.py (or any server that sends
# precompressed files) to send.
# Usage: web-finish.sh DIR NATIVE_BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1
native=$2
game=$dir/game
for f in index.js index.wasm index.data; do
  cp "$game/$f" "$dir/$f"
done
mkdir -p "$dir/icons"
for size in 128 256 512; do
  cp "$native/icons/$size/curbside.png" "$dir/icons/$size.png"
done
cp packaging/curbside.svg "$dir/icons/curbside.svg"
cp web/manifest.webmanifest "$dir/manifest.webmanifest"

size() { stat -c %s "$1"; }
sizes=$(printf '{"index.js": %d, "index.wasm": %d, "index.data": %d}' \
  "$(size "$dir/index.js")" "$(size "$dir/index.wasm")" "$(size "$dir/index.data")")
python3 - "$game/index.html" "$dir/index.html" "$sizes" <<'PY'
import sys
src, out, sizes = sys.argv[1:]
page = open(src, encoding='utf-8').read()
if '/*@FILE_SIZES@*/null' not in page:
    raise SystemExit('web-finish: the page has no place for the file sizes')
open(out, 'w', encoding='utf-8').write(page.replace('/*@FILE_SIZES@*/null', sizes))
PY

# The service worker keeps exactly this build's files; their digest names the build.
files=(index.html index.js index.wasm index.data manifest.webmanifest icons/128.png
  icons/256.png icons/512.png icons/curbside.svg)
version=$(cd "$dir" && cat "${files[@]}" | sha256sum | cut -c1-16)
list=$(printf '"%s", ' "${files[@]}")
sed -e "s|'@VERSION@'|'$version'|" -e "s|\[/\*@FILES@\*/\]|['./', ${list%, }]|" \
  web/sw.js >"$dir/sw.js"
grep -q "$version" "$dir/sw.js" || { echo "web-finish: sw.js took no version" >&2; exit 1; }

for f in index.html index.js index.wasm index.data sw.js manifest.webmanifest icons/curbside.svg; do
  brotli -f -n -q 11 -o "$dir/$f.br" "$dir/$f"
  gzip -9 -n -c "$dir/$f" >"$dir/$f.gz"
done
echo "web-finish: build $version in $dir"
