#!/usr/bin/env bash
# Says whether a run the autopilot lost at a crossing could have been won by any finger
# input. For each LEVEL SEED it drives the autopilot's run (or the --input script's), finds
# the crossing whose traffic hit the car and when, records the autopilot's holds and lifts
# from the trace's touch lines and replays them up to a moment before the loss (the script's
# own lines with --input), then tries other fingers from there: hold
# through from t, or lift at t1 and hold through from t2, on a grid. A try passes the crossing
# if the car reaches a road piece beyond the crossing's (and beyond the one it was hit on)
# without a crash. It prints the
# simplest passing input found, or how many were tried, and whether each try met the same
# traffic as the autopilot: traffic is seeded, but the cars' release times and speeds come
# from one random stream that the car's progress also draws on.
#   scripts/level-oracle.sh [--before S] [--after S] [--step S] [--input FILE] [BINARY]
#                           LEVEL SEED [LEVEL SEED...]
# --before: how long before the loss the tries branch off (default 3 s); --after: how long
# after the loss a lifted finger may wait (default 4 s); --step: the grid of the
# lift-and-hold tries (default 0.2 s; hold-through tries go every 0.1 s).
# Exits 2 on a bad command line, 1 if some run could not be studied (its line says why).
set -u
before=3
after=4
step=0.2
handovers=8
script=""
while [ $# -gt 0 ]; do
    case $1 in
    --input)
        [ -f "${2:-}" ] || { echo "level-oracle: --input needs a script file, got '${2:-}'" >&2; exit 2; }
        script=$(realpath "$2")
        shift 2
        ;;
    --before | --after | --step)
        [ $# -ge 2 ] || { echo "level-oracle: $1 needs seconds" >&2; exit 2; }
        case $2 in
        '' | *[!0-9.]* | *.*.*) echo "level-oracle: $1 takes seconds, got '$2'" >&2; exit 2 ;;
        esac
        declare "${1#--}=$2"
        shift 2
        ;;
    *) break ;;
    esac
done
bin=build/curbside
case ${1:-} in
'' | *[!0-9]*) [ $# -gt 0 ] && { bin=$1; shift; } ;;
esac
if [ $# -lt 2 ] || [ $(($# % 2)) != 0 ]; then
    echo "usage: level-oracle.sh [--before S] [--after S] [--step S] [--input FILE] [BINARY] LEVEL SEED [LEVEL SEED...]" >&2
    exit 2
fi
for a in "$@"; do
    case $a in
    '' | *[!0-9]*) echo "level-oracle: levels and seeds are whole numbers, got '$a'" >&2; exit 2 ;;
    esac
done
[ -x "$bin" ] || { echo "level-oracle: no game binary at $bin" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# field NAME LINE: the value of a JSON field of one trace line (numbers and plain strings).
field() {
    sed -n "s/.*\"$1\":\"\{0,1\}\([^,\"}]*\).*/\1/p" <<<"$2"
}

# The traffic lines of a trace up to time LIMIT, without the real time: what was released
# where and when.
traffic() {
    grep -E '"what":"(spawn|train)"' "$1" | sed 's/"rt":[0-9.]*,//' |
        awk -v limit="$2" -F'[:,]' '$2 + 0 <= limit + 0'
}

# One try: a run of INPUT, summed up as one line in OUT:
#   passed|crashed|short TIME SAME_TRAFFIC LATER
# TIME is when the car reached the next piece (or crashed); SAME_TRAFFIC says whether the
# traffic up to the loss (or the pass, if sooner) was the autopilot's; LATER is what came of
# the run after the pass: "crash N T" or "on".
try() {
    local input=$1 out=$2 data="$1.data" status time rest same limit
    "$bin" --headless --level "$level" --seed "$seed" --input "$input" --until "$until" \
        --data-dir "$data" --trace - --trace-car >"$input.trace" 2>/dev/null
    rm -rf "$data"
    awk -v piece="$piece" -F'[:,]' '
        /"ev":"crash"/ && !done { print "crashed", $2; done = 1; next }
        /"ev":"crash"/ && passed && !later { later = $2 }
        /"what":"hit"/ && passed && later && !hit { hit = $0; sub(/.*"crossing":/, "", hit);
            sub(/,.*/, "", hit) }
        /"ev":"car"/ && !done {
            p = $0; sub(/.*"piece":/, "", p); sub(/,.*/, "", p)
            if (p + 0 > piece + 0) { print "passed", $2; done = 1; passed = 1 }
        }
        END {
            if (!done) print "short", "-"
            else if (passed) print (later ? "crash " hit " " later : "on")
        }' "$input.trace" | paste -sd' ' >"$out.r"
    read -r status time rest <"$out.r"
    limit=$lost
    [ "$status" = passed ] && limit=$(awk -v a="$time" -v b="$lost" 'BEGIN { print (a < b ? a : b) }')
    if cmp -s <(traffic "$input.trace" "$limit") <(traffic "$apTrace" "$limit"); then
        same=same
    else
        same=other
    fi
    echo "$status $time $same ${rest:-}" >"$out"
    rm -f "$input.trace" "$out.r"
}
export -f try traffic

status=0
while [ $# -ge 2 ]; do
    level=$1 seed=$2
    shift 2
    run="$work/$level-$seed"
    mkdir -p "$run"
    apTrace="$run/autopilot.trace"
    if [ -n "$script" ]; then
        driver=(--input "$script")
        who="the script"
    else
        driver=(--autopilot)
        who="the autopilot"
    fi
    "$bin" --headless "${driver[@]}" --level "$level" --seed "$seed" --until 600 \
        --data-dir "$run/data" --trace - --trace-view --trace-car >"$apTrace"
    rm -rf "$run/data"
    summary=$(grep '"ev":"summary"' "$apTrace")
    result=$(field result "$summary")
    hit=$(grep -m1 '"what":"hit"' "$apTrace")
    if [ "$result" = finished ]; then
        echo "level $level seed $seed: finished by $who"
        continue
    fi
    if [ -z "$hit" ]; then
        echo "level $level seed $seed: $who's run ended ${result:-without a summary} with no traffic hit; nothing to search"
        status=1
        continue
    fi
    crossing=$(field crossing "$hit")
    lost=$(field t "$hit")
    road=$("$bin" --headless --level "$level" --seed "$seed" --data-dir "$run/data" \
        --dump-road - | tr '{' '\n' | grep -m1 "\"number\":$crossing,")
    rm -rf "$run/data"
    kind=$(field kind "$road")
    direction=$(field direction "$road")
    piece=$(field piece "$road")
    echo "level $level seed $seed: crossing $crossing ($kind, road $direction), lost at $lost s"
    # Where the car was hit: a cross road or railway may meet the road again further on (a
    # U-bend across the same rails); then passing means getting beyond that piece.
    hitPiece=$(awk -F'"piece":' '/"ev":"car"/ { split($2, a, ","); p = a[1] }
        /"ev":"crash"/ { print p; exit }' "$apTrace")
    if [ -n "$hitPiece" ] && [ "$hitPiece" -gt "$piece" ]; then
        [ "$hitPiece" -gt $((piece + 1)) ] &&
            echo "  hit on road piece $hitPiece, the crossing's lanes met again beyond its own piece $piece"
        piece=$hitPiece
    fi
    # When what hit the car first showed on the screen (the part of it that shows).
    seen=$(field seen "$(grep -m1 '"ev":"view","what":"hit"' "$apTrace")")
    case $seen in
    '') ;;
    null) echo "  what hit it was not in view when it hit" ;;
    *) echo "  what hit it came into view at $seen s, $(awk -v a="$lost" -v b="$seen" 'BEGIN { printf "%.2f", a - b }') s before the hit" ;;
    esac
    if [ "$kind" = railway ]; then
        lowered=$(awk -F'[:,]' -v n="$crossing" -v f="$(field f "$hit")" \
            '/"what":"lowered"/ && $NF + 0 == n && $6 + 0 <= f { t = $2 } END { print t }' "$apTrace")
        if [ -n "$lowered" ]; then
            echo "  its barriers showed lowered from $lowered s, $(awk -v a="$lost" -v b="$lowered" 'BEGIN { printf "%.2f", a - b }') s before the hit"
        else
            echo "  no lowered barrier of it showed before the hit"
        fi
    fi

    # The autopilot's finger as an input script: a touch line takes effect in its own frame,
    # so each action is written a hair before that frame's time.
    if [ -n "$script" ]; then
        cp "$script" "$run/autopilot.input"
    else
        grep '"ev":"touch"' "$apTrace" |
            sed 's/.*"f":\([0-9]*\),.*"down":\([a-z]*\).*/\1 \2/' |
            awk '{ printf "%.4f %s\n", $1 / 60 - 0.001, ($2 == "true") ? "hold" : "release" }' \
                >"$run/autopilot.input"
    fi
    until=$(awk -v t="$lost" -v a="$after" 'BEGIN { print t + a + 3 }')
    export bin level seed until piece lost apTrace
    try "$run/autopilot.input" "$run/replay"
    read -r rstatus rtime _ <"$run/replay"
    if [ "$rstatus" != crashed ] ||
        [ "$(awk -v a="$rtime" -v b="$lost" 'BEGIN { print (a == b) }')" != 1 ]; then
        echo "  $who's holds replayed do not lose the same way ($rstatus at $rtime s); not searched"
        status=1
        continue
    fi

    # The tries: each a copy of the autopilot's input up to its branch, then its own finger.
    from=$(awk -v t="$lost" -v b="$before" 'BEGIN { f = t - b; print (f < 0.1 ? 0.1 : f) }')
    awk -v from="$from" -v lost="$lost" -v after="$after" -v step="$step" 'BEGIN {
        n = 0
        for (k = int(from * 10 + 0.5); k / 10 <= lost; ++k) printf "h%d %.1f\n", n++, k / 10
        for (k1 = int(from / step + 0.5); k1 * step <= lost; ++k1)
            for (k2 = k1 + 1; k2 * step <= lost + after; ++k2)
                printf "l%d %.2f %.2f\n", n++, k1 * step, k2 * step
    }' >"$run/tries"
    while read -r id t1 t2; do
        awk -v t="$t1" '$1 < t' "$run/autopilot.input" >"$run/$id.input"
        if [ -z "$t2" ]; then
            echo "$t1 hold" >>"$run/$id.input"
        else
            printf '%s release\n%s hold\n' "$t1" "$t2" >>"$run/$id.input"
        fi
    done <"$run/tries"
    # shellcheck disable=SC2016
    cut -d' ' -f1 "$run/tries" | xargs -P4 -I{} bash -c 'try "$1/{}.input" "$1/{}.out"' _ "$run"
    tried=$(wc -l <"$run/tries")
    sameTraffic=$(cat "$run"/*.out | grep -c ' same')
    # The passing tries, best first: the autopilot's traffic before other traffic, one action
    # (hold through) before two, the latest branch, then the shortest wait.
    while read -r id t1 t2; do
        read -r s t same later <"$run/$id.out"
        [ "$s" = passed ] || continue
        echo "$([ "$same" = same ] && echo 0 || echo 1) $([ -z "$t2" ] && echo 1 || echo 2) $t1 ${t2:--} $t $id $same $later"
    done <"$run/tries" | sort -k1,1n -k2,2n -k3,3nr -k4,4n >"$run/passes"
    holds=$(awk '$2 == 1 { print $3 }' "$run/passes" | sort -n | paste -sd' ')
    echo "  traffic as $who met it (up to the loss, or the pass if sooner) in $sameTraffic of $tried tries"
    if [ ! -s "$run/passes" ]; then
        echo "  no input found that passes ($tried variants tried)"
        continue
    fi
    read -r _ actions t1 t2 t id same later <"$run/passes"
    if [ "$actions" = 1 ]; then
        what="hold through from $t1 s (hold-through passes from: $holds)"
    else
        what="lift at $t1 s and hold through from $t2 s"
    fi
    case $later in
    on*) then_="held on, no crash until $until s" ;;
    crash*) then_="held on, it then crashed at crossing $(cut -d' ' -f2 <<<"$later") at $(cut -d' ' -f3 <<<"$later") s" ;;
    esac
    echo "  passes: $what; past the crossing at $t s, traffic $([ "$same" = same ] && echo "as $who's" || echo "not $who's"); $then_"
    lift=$(awk '$2 == 2' "$run/passes" | sort -k3,3nr -k4,4n | head -n 1)
    if [ -n "$lift" ]; then
        read -r _ _ t1 t2 _ _ lsame _ <<<"$lift"
        echo "  latest lift that passes: at $t1 s, holding again from $t2 s (traffic $([ "$lsame" = same ] && echo "as $who's" || echo "not $who's"))"
    fi
    # Past the crossing, the autopilot takes the finger again: the first of the best few
    # passing tries that then finishes the level.
    handed=0
    finish=""
    while read -r _ _ t1 t2 t id _ _ && [ $handed -lt "$handovers" ]; do
        handed=$((handed + 1))
        end=$("$bin" --headless --level "$level" --seed "$seed" --input "$run/$id.input" \
            --autopilot-from "$t" --until 600 --data-dir "$run/$id.data" --trace - |
            grep '"ev":"summary"')
        rm -rf "$run/$id.data"
        if [ "$(field result "$end")" = finished ]; then
            finish="$id $t1 $t2 $t $(field time "$end")"
            break
        fi
    done <"$run/passes"
    if [ -n "$finish" ]; then
        read -r id t1 t2 t ft <<<"$finish"
        if [ "$t2" = - ]; then what="hold through from $t1 s"; else what="lift at $t1 s, hold from $t2 s"; fi
        echo "  finishes: $what, the autopilot from $t s: level finished at $ft s"
    else
        echo "  finishes: none of the $handed best passing tries finishes with the autopilot from the pass"
    fi
done
exit $status
