#!/usr/bin/env bash
# Prints each shipped file of the browser build: raw, and as sent (the gzip and brotli twins
# that scripts/web-finish.sh wrote), and the module and packed files together as sent with
# brotli (what a current browser receives).
set -euo pipefail
dir=${1:-build-web}
total=0
totalgz=0
printf '%-12s %10s %10s %10s\n' file bytes gzip brotli
for f in index.html index.js index.wasm index.data sw.js; do
  raw=$(stat -c %s "$dir/$f")
  gz=$(stat -c %s "$dir/$f.gz")
  br=$(stat -c %s "$dir/$f.br")
  printf '%-12s %10d %10d %10d\n' "$f" "$raw" "$gz" "$br"
  case $f in index.wasm | index.data) total=$((total + br)); totalgz=$((totalgz + gz)) ;; esac
done
awk -v t="$total" -v g="$totalgz" 'BEGIN {
  printf "wasm+data as sent: %d bytes (%.2f MB) with brotli, %d bytes (%.2f MB) with gzip\n",
    t, t / 1048576, g, g / 1048576 }'
