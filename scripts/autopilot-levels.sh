#!/bin/sh
# Drives every catalogue level (or the levels given) with the autopilot and prints one line
# per level: level, result, time, cash, passengers. Exits non-zero if any level is not
# finished.
#   scripts/autopilot-levels.sh [BINARY] [LEVEL...]
set -u
bin=${1:-build/curbside}
[ $# -gt 0 ] && shift
levels=${*:-$(seq 1 60)}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
status=0
printf 'level\tresult\ttime\tcash\tpassengers\n'
for n in $levels; do
    rm -rf "$dir/data"
    line=$("$bin" --headless --autopilot --level "$n" --seed 1 --until 600 --data-dir "$dir/data" \
        --trace - | grep '"ev":"summary"')
    result=$(printf '%s' "$line" | sed 's/.*"result":"\([a-z]*\)".*/\1/')
    time=$(printf '%s' "$line" | sed 's/.*"time":\([0-9.]*\).*/\1/')
    cash=$(printf '%s' "$line" | sed 's/.*"cash":\([0-9]*\).*/\1/')
    passengers=$(printf '%s' "$line" | sed 's/.*"passengers":\([0-9]*\).*/\1/')
    printf '%s\t%s\t%s\t%s\t%s\n' "$n" "$result" "$time" "$cash" "$passengers"
    [ "$result" = finished ] || status=1
done
exit $status
