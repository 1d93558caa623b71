#!/usr/bin/env bash
# The level oracle on a run it can be checked against: holding all the way on level 3, seed
# 1 crashes at a crossing. What it reports is checked with runs of the game: the crossing
# and time of the crash, an input it says passes (the car gets past the crossing's road
# piece without a crash) and, handed back to the autopilot, finishes; and, branching off too
# late to brake, that nothing passes.
#   scripts/test-level-oracle.sh PATH/TO/level-oracle.sh PATH/TO/curbside
set -u
oracle=$1
bin=$2
level=3
seed=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "level oracle: $*"
    exit 1
}
# game ARGS...: a headless run of the level on a fresh data folder, its trace on stdout.
game() {
    rm -rf "$work/data"
    "$bin" --headless --level $level --seed $seed --data-dir "$work/data" "$@"
}

echo '0 hold' >"$work/hold"
hit=$(game --input "$work/hold" --until 60 --trace - | grep -m1 '"what":"hit"')
[ -n "$hit" ] || fail "holding all the way no longer crashes on level $level seed $seed"
field() {
    [[ $2 =~ \"$1\":\"?([^,\"\}]*) ]] && echo "${BASH_REMATCH[1]}"
}
crossing=$(field crossing "$hit")
lost=$(field t "$hit")
road=$(game --dump-road - | tr '{' '\n' | grep -m1 "\"number\":$crossing,")
kind=$(field kind "$road")
direction=$(field direction "$road")
piece=$(field piece "$road")

out=$("$oracle" --before 1.5 --after 2 --step 0.3 --input "$work/hold" "$bin" $level $seed) ||
    fail "exits non-zero: $out"
want="level $level seed $seed: crossing $crossing ($kind, road $direction), lost at $lost s"
grep -qxF "$want" <<<"$out" || fail "no line '$want' in:"$'\n'"$out"
passes=$(grep '^  passes: ' <<<"$out") || fail "no passing input found:"$'\n'"$out"

# Its input, replayed: the car leaves the crossing's piece behind before any crash.
cp "$work/hold" "$work/pass"
if [[ $passes =~ lift\ at\ ([0-9.]+)\ s\ and\ hold\ through\ from\ ([0-9.]+)\ s ]]; then
    printf '%s release\n%s hold\n' "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" >>"$work/pass"
elif [[ $passes =~ hold\ through\ from\ ([0-9.]+)\ s ]]; then
    fail "holding through is already the lost run, yet it is said to pass: $passes"
else
    fail "cannot read the passing input: $passes"
fi
first=$(game --input "$work/pass" --until 20 --trace - --trace-car |
    awk -v piece="$piece" '/"ev":"crash"/ { print "crash"; exit }
        /"ev":"car"/ { p = $0; sub(/.*"piece":/, "", p); sub(/,.*/, "", p)
            if (p + 0 > piece + 0) { print "past"; exit } }')
[ "$first" = past ] || fail "the input said to pass crashes first: $passes"

# Handed back to the autopilot past the crossing, the level finishes.
finishes=$(grep '^  finishes: ' <<<"$out")
[[ $finishes =~ lift\ at\ ([0-9.]+)\ s,\ hold\ from\ ([0-9.]+)\ s,\ the\ autopilot\ from\ ([0-9.]+)\ s ]] ||
    fail "no finishing input: $finishes"
printf '0 hold\n%s release\n%s hold\n' "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" >"$work/finish"
game --input "$work/finish" --autopilot-from "${BASH_REMATCH[3]}" --until 600 --trace - |
    grep -q '"ev":"summary","result":"finished"' || fail "the finishing input does not finish: $finishes"

# A tenth of a second before the crash, at full speed, nothing helps.
late=$("$oracle" --before 0.1 --after 2 --step 0.3 --input "$work/hold" "$bin" $level $seed)
grep -qE '^  no input found that passes \([1-9][0-9]* variants tried\)$' <<<"$late" ||
    fail "a passing input found too late to brake:"$'\n'"$late"

"$oracle" --step x "$bin" $level $seed 2>/dev/null
[ $? = 2 ] || fail "a bad --step is not refused"
echo "level oracle: finds the crash, an input that passes it and finishes, and none too late"
