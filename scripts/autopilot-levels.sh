#!/bin/sh
# Drives every catalogue level (or the levels given) with the autopilot, once per seed, and
# prints per level how many runs finished out of the seeds tried and, for each run that did
# not, the seed, the crossing that ended it (its number, what it carries and the way the
# road runs there) and the game time; a total closes the table. Runs go four at a time.
# Exits non-zero if any run did not finish.
#   scripts/autopilot-levels.sh [--seeds A-B] [BINARY] [LEVEL...]
set -u
seeds=1-1
if [ "${1:-}" = --seeds ]; then
    seeds=${2:?--seeds needs a range such as 1-10}
    shift 2
fi
case $seeds in
*-*) first=${seeds%-*} last=${seeds#*-} ;;
*) first=$seeds last=$seeds ;;
esac
case "$first$last" in
'' | *[!0-9]*)
    echo "autopilot-levels: --seeds takes A-B with whole numbers, got '$seeds'" >&2
    exit 2
    ;;
esac
bin=${1:-build/curbside}
[ $# -gt 0 ] && shift
levels=${*:-$(seq 1 60)}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# One run: its summary and the crossing of its hit, in a file per run.
export bin dir
for n in $levels; do
    for s in $(seq "$first" "$last"); do
        echo "$n $s"
    done
done | xargs -P4 -n2 sh -c '
    n=$1 s=$2 out="$dir/$n-$s"
    trace=$("$bin" --headless --autopilot --level "$n" --seed "$s" --until 600 \
        --data-dir "$out.data" --trace -)
    result=$(printf "%s\n" "$trace" | grep "\"ev\":\"summary\"" |
        sed "s/.*\"result\":\"\([a-z]*\)\".*/\1/")
    time=$(printf "%s\n" "$trace" | grep "\"ev\":\"summary\"" |
        sed "s/.*\"time\":\([0-9.]*\).*/\1/")
    crossing=$(printf "%s\n" "$trace" | grep "\"what\":\"hit\"" | head -n 1 |
        sed "s/.*\"crossing\":\(-\{0,1\}[0-9]*\).*/\1/")
    where=""
    if [ -n "$crossing" ]; then
        rm -rf "$out.data"
        where=$("$bin" --headless --level "$n" --seed "$s" --data-dir "$out.data" \
            --dump-road - | tr "{" "\n" | grep "\"number\":$crossing," | head -n 1 |
            sed "s/.*\"direction\":\"\([a-z]*\)\".*\"kind\":\"\([a-z-]*\)\".*/\2, road \1/")
    fi
    rm -rf "$out.data"
    printf "%s\t%s\t%s\t%s\t%s\n" "${result:-none}" "$time" "${crossing:--}" "$where" \
        >"$out"
' sh

status=0
total=0
won=0
firstTotal=0
firstWon=0
printf 'level\tfinished\tfailures (seed: crossing number, kind, road direction; time)\n'
for n in $levels; do
    tried=0
    done_=0
    failures=""
    for s in $(seq "$first" "$last"); do
        tried=$((tried + 1))
        IFS="$(printf '\t')" read -r result time crossing where <"$dir/$n-$s"
        if [ "$s" = "$first" ]; then
            firstTotal=$((firstTotal + 1))
        fi
        if [ "$result" = finished ]; then
            done_=$((done_ + 1))
            [ "$s" = "$first" ] && firstWon=$((firstWon + 1))
        else
            status=1
            if [ "$crossing" = - ]; then
                failures="$failures seed $s: $result at ${time} s;"
            else
                failures="$failures seed $s: crossing $crossing ($where) at ${time} s;"
            fi
        fi
    done
    total=$((total + tried))
    won=$((won + done_))
    printf '%s\t%s/%s\t%s\n' "$n" "$done_" "$tried" "${failures# }"
done
printf 'total: %s of %s runs finished (seed %s: %s of %s levels)\n' "$won" "$total" "$first" \
    "$firstWon" "$firstTotal"
exit $status
