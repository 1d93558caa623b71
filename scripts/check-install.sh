#!/usr/bin/env bash
# Installs the build into a scratch prefix and runs the installed game: it must start from
# the installed assets, which spoiling an installed data file proves.
set -euo pipefail
build=$1
prefix=$2
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
unset CURBSIDE_ASSETS
bin="$prefix/bin/curbside"
share="$prefix/share/curbside"
for f in curbside/data/palette.json curbside/sprites/slices.json curbside/sprites/cars/normal-0.svg \
  curbside/sprites/cars/normal-0.png applications/org.curbside.Curbside.desktop \
  metainfo/org.curbside.Curbside.metainfo.xml icons/hicolor/scalable/apps/curbside.svg \
  icons/hicolor/16x16/apps/curbside.png icons/hicolor/512x512/apps/curbside.png \
  man/man6/curbside.6.gz; do
  [ -f "$prefix/share/$f" ] || { echo "not installed: $prefix/share/$f"; exit 1; }
done
"$bin" --headless --until 1 --data-dir "$prefix/progress" >/dev/null
# The window draws the installed sprites.
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  "$bin" --data-dir "$prefix/progress" --screenshot "$prefix/shot.png@0.5" >/dev/null
[ -s "$prefix/shot.png" ] || { echo "the installed game drew no screenshot"; exit 1; }

# The build's own data is sound, so only a game reading the installed copy fails on this.
echo '{' >"$share/data/palette.json"
if out=$("$bin" --headless --until 1 --data-dir "$prefix/progress" 2>&1); then
  echo "the installed game ran with a broken installed palette.json: it read other assets"
  exit 1
fi
case "$out" in
*palette.json*) ;;
*)
  echo "expected an error naming palette.json, got: $out"
  exit 1
  ;;
esac
rm -rf "$prefix"
echo "installed game runs from $share"
