#!/usr/bin/env bash
# The engine layer must not reach into the game: no game header in src/platform.
set -u
root=${1:-.}
hits=$(grep -rn -E '#include\s*"(game|road|driving|hud|rewards|menus|content|app)/' "$root/src/platform" || true)
if [ -n "$hits" ]; then
  echo "src/platform includes game headers:"
  echo "$hits"
  exit 1
fi
echo "layering: src/platform includes no game header"
