#!/usr/bin/env bash
# The layering check must fail on each kind of wrong include and pass a tree that follows
# its table. usage: test-layering.sh PATH/TO/check-layering.sh
set -u
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
put() { mkdir -p "$(dirname "$tree/src/$1")" && printf '%s\n' "${@:2}" >"$tree/src/$1"; }

put driving/Car.cpp '#include "driving/Car.h"' '#include "hud/Display.h"' '#include "platform/render/Sprite.h"'
put hud/Display.h '#pragma once' '#include "driving/Car.h"'
put platform/render/Sprite.h '#pragma once' '#include "platform/ui/Canvas.h"'
put platform/ui/Canvas.h '#pragma once'
if ! out=$("$check" "$tree"); then
    echo "a tree that follows the table fails:"
    echo "$out"
    exit 1
fi

put hud/Bar.cpp '#include "road/Piece.h"'
put platform/core/Engine.cpp '#include "game/Coordinator.h"'
put platform/math/Vec.h '  #  include "platform/render/Sprite.h"'
put newfolder/Thing.cpp '#include "platform/ui/Canvas.h"'
out=$("$check" "$tree") && {
    echo "wrong includes pass:"
    echo "$out"
    exit 1
}
bad=0
for want in "src/hud/Bar.cpp:1: hud may not include road" \
    "src/platform/core/Engine.cpp:1: the engine includes a game header" \
    "src/platform/math/Vec.h:1: platform/math may not include platform/render" \
    "src/newfolder has no row"; do
    if ! grep -qF "$want" <<<"$out"; then
        echo "missing: $want"
        bad=1
    fi
done
[ $bad = 0 ] || { echo "$out"; exit 1; }
echo "layering check: rejects each wrong direction, passes a tree that follows the table"
