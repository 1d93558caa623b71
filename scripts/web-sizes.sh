#!/usr/bin/env bash
# Prints each shipped file of the browser build, raw and gzip-compressed (as a server would
# send it), and the module and packed files together.
set -euo pipefail
dir=${1:-build-web}
total=0
printf '%-12s %10s %10s\n' file bytes gzip
for f in index.html index.js index.wasm index.data; do
  raw=$(stat -c %s "$dir/$f")
  gz=$(gzip -9 -c "$dir/$f" | wc -c)
  printf '%-12s %10d %10d\n' "$f" "$raw" "$gz"
  case $f in index.wasm | index.data) total=$((total + gz)) ;; esac
done
awk -v t="$total" 'BEGIN { printf "wasm+data gzip: %d bytes (%.2f MB)\n", t, t / 1048576 }'
