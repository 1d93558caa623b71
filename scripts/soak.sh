#!/usr/bin/env bash
# Soak: plays LEVELS levels in a row in one headless run of the sanitizer build, reloading
# the game scene after each, and checks that the peak memory at the last level is within
# 5 % of the peak at the 10th.
# usage: scripts/soak.sh path/to/curbside [LEVELS]   (LEVELS defaults to 100, at least 10)
set -euo pipefail
bin=${1:?usage: soak.sh path/to/curbside [LEVELS]}
levels=${2:-100}
if ! [[ $levels =~ ^[0-9]+$ ]] || ((levels < 10)); then
    echo "soak: LEVELS must be a whole number, 10 or more (got '$levels')" >&2
    exit 2
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# Freed blocks wait in the address checker's quarantine (256 MB) before they are reused, so
# with it the resident size climbs for a long while whatever the game does. It is switched
# off here: overflows, leaks at the end and undefined behaviour are still caught, and the
# figures are the game's own.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}:quarantine_size_mb=0
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export SDL_AUDIODRIVER=dummy
started=$(date +%s)
out=$("$bin" --soak "$levels" --seed 1 --data-dir "$data")
echo "$out"
echo "soak: $levels levels in $(($(date +%s) - started)) s"
tenth=$(sed -n 's/^soak: level 10 of .*peak memory \([0-9]*\) KiB.*/\1/p' <<<"$out")
last=$(sed -n "s/^soak: level $levels of .*peak memory \([0-9]*\) KiB.*/\1/p" <<<"$out")
if [[ -z $tenth || -z $last ]]; then
    echo "soak: the run did not report both figures" >&2
    exit 1
fi
growth=$(awk -v a="$tenth" -v b="$last" 'BEGIN { printf "%.2f", (b - a) * 100.0 / a }')
echo "soak: peak memory at level 10: $tenth KiB, at level $levels: $last KiB ($growth %)"
if awk -v a="$tenth" -v b="$last" 'BEGIN { exit !(b > a * 1.05) }'; then
    echo "soak: memory grew by more than 5 %" >&2
    exit 1
fi
