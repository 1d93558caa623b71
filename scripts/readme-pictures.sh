#!/usr/bin/env bash
# Remakes the README's pictures with the game's own gallery: every screen drawn at 360 x 640,
# of which the home screen, a crossing with traffic and the level-end panel are kept.
# Usage: scripts/readme-pictures.sh [BINARY]   (default build/curbside)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$here/build/curbside}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$bin" --screens "$out" --size 360x640 >/dev/null
mkdir -p "$here/docs/pictures"
for screen in home crossing-traffic level-end; do
  cp "$out/$screen-360x640.png" "$here/docs/pictures/$screen.png"
  echo "docs/pictures/$screen.png"
done
