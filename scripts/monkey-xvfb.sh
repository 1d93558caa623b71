#!/bin/bash
# Plays the windowed game at random under a virtual X display with real X input: clicks,
# taps, holds, drags, keys and window resizes, for a while, then ends it with SIGTERM. When
# the player's random taps quit the game (the exit panel's QUIT), it is started again on the
# same progress. It reports how often the game got back to driving (a level or a retry in
# which the car reached a line or crashed) and the longest time without driving, from the
# game's traces; a stretch longer than STUCK seconds counts as stuck and fails the run, as
# does any other exit. A player closes ads: now and then a tap goes to the close button's
# corner.
#   monkey-xvfb.sh BIN SECONDS SEED OUTDIR [-- game options...]
# Needs xvfb, xdotool and imagemagick. The session bus is left out on purpose (as on a bare
# test machine). With a sanitizer build, LSAN_OPTIONS points at tests/lsan-suppressions.txt.
set -u
BIN=$1; SECONDS_TOTAL=$2; SEED=$3; OUT=$4; shift 4; [[ ${1:-} == -- ]] && shift
STUCK=${STUCK:-120}
HERE=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$OUT"
RANDOM=$SEED
DISP=:$((90 + SEED % 9))
Xvfb "$DISP" -screen 0 1280x2000x24 >/dev/null 2>&1 & XPID=$!
trap 'kill $GPID $XPID 2>/dev/null' EXIT
sleep 1
unset DBUS_SESSION_BUS_ADDRESS
export DISPLAY=$DISP SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$HERE/tests/lsan-suppressions.txt}
DATA="$OUT/data"; rm -rf "$DATA" "$OUT"/trace-*.jsonl "$OUT"/launches
launches=0; GPID=""; WID=""
launch() {
  launches=$((launches + 1))
  echo "$launches $(( $(date +%s) - began ))" >>"$OUT/launches"
  "$BIN" --data-dir "$DATA" --trace "$OUT/trace-$launches.jsonl" "$@" >>"$OUT/game.log" 2>&1 &
  GPID=$!
  WID=""
  for _ in $(seq 1 100); do
    WID=$(xdotool search --pid "$GPID" 2>/dev/null | tail -n 1); [[ -n $WID ]] && break; sleep 0.2
  done
  [[ -n $WID ]] || { echo "no window appeared; see $OUT/game.log"; exit 1; }
  sleep 2
  geometry
}
KEYS=(g Escape space Return BackSpace g)
began=$(date +%s); actions=0; shots=0; quits=0
geometry() { eval "$(timeout 5 xdotool getwindowgeometry --shell "$WID" 2>/dev/null)"; }
launch "$@"
while (( $(date +%s) - began < SECONDS_TOTAL )); do
  if ! kill -0 "$GPID" 2>/dev/null; then
    wait "$GPID"; code=$?
    (( code == 0 )) || { echo "the game failed with exit code $code; see $OUT/game.log"; exit 1; }
    quits=$((quits + 1)); launch "$@"; continue
  fi
  x=$((RANDOM % WIDTH)); y=$((RANDOM % HEIGHT)); r=$((RANDOM % 100))
  if (( r < 30 )); then     # a tap anywhere
    xdotool mousemove --window "$WID" $x $y mousedown 1 2>/dev/null; sleep 0.1; xdotool mouseup 1 2>/dev/null
  elif (( r < 55 )); then   # a hold, as when driving: 0.5 to 4 s
    xdotool mousemove --window "$WID" $x $y mousedown 1 2>/dev/null
    sleep "$((RANDOM % 8 / 2)).$((RANDOM % 10))"; xdotool mouseup 1 2>/dev/null
  elif (( r < 65 )); then   # a drag (the garage strip)
    xdotool mousemove --window "$WID" $x $y mousedown 1 2>/dev/null
    for k in 1 2 3 4; do sleep 0.05; xdotool mousemove --window "$WID" $(((x * (4 - k) + (RANDOM % WIDTH) * k) / 4)) $y 2>/dev/null; done
    xdotool mouseup 1 2>/dev/null
  elif (( r < 80 )); then   # a key
    xdotool key --window "$WID" "${KEYS[RANDOM % ${#KEYS[@]}]}" 2>/dev/null
  elif (( r < 85 )); then   # a resize
    xdotool windowsize "$WID" $((300 + RANDOM % 900)) $((500 + RANDOM % 1400)) 2>/dev/null; sleep 0.3; geometry
  elif (( r < 92 )); then   # the close button of a full-screen ad, top right
    xdotool mousemove --window "$WID" $((WIDTH - WIDTH / 12 + RANDOM % 20 - 10)) $((HEIGHT / 20 + RANDOM % 20 - 10)) click 1 2>/dev/null
  elif (( r < 94 )); then
    timeout 10 import -window "$WID" "$OUT/shot-$shots.png" 2>/dev/null; shots=$((shots + 1))
  else                      # a pause
    sleep "0.$((RANDOM % 10))"
  fi
  actions=$((actions + 1))
  sleep 0.0$((RANDOM % 10))
done
timeout 10 import -window "$WID" "$OUT/last.png" 2>/dev/null
kill -TERM "$GPID" 2>/dev/null
for _ in $(seq 1 300); do kill -0 "$GPID" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$GPID" 2>/dev/null; then
  echo "the game did not end within 30 s of SIGTERM"; kill -KILL "$GPID"; wait "$GPID"; exit 1
fi
wait "$GPID"; code=$?
# Driving: a line other than the start line the car is made on, or a crash. Each trace's
# "rt" is real seconds since its launch; "drives" counts game scenes with driving in them.
read -r drives gap < <(for n in $(seq 1 "$launches"); do
    offset=$(awk -v n="$n" '$1 == n { print $2 }' "$OUT/launches")
    grep -hE '"ev":"scene","index":1|"ev":"line","tag":"(PickUp|Drop|Stop|Finish)"|"ev":"crash"' \
      "$OUT/trace-$n.jsonl" |
      sed -E 's/.*"rt":([0-9.]+).*"ev":"(scene|line|crash)".*/\1 \2/' |
      awk -v o="$offset" -v n="$n" '{ print $1 + o, $2, n }'
  done | awk -v end="$SECONDS_TOTAL" '
    $2 == "scene" { scene = $3 "-" NR; next }
    { if (!(scene in drove)) { drove[scene] = 1; d++ }
      if ($1 - prev > gap) gap = $1 - prev; prev = $1 }
    END { if (end - prev > gap) gap = end - prev; printf "%d %d\n", d, gap }')
echo "seed $SEED: $actions actions in $SECONDS_TOTAL s, $launches launches ($quits quit by" \
     "the player); back to driving $drives times; longest stretch without driving ${gap} s;" \
     "last exit code $code"
grep -E "ERROR: (Address|Leak)Sanitizer|runtime error" "$OUT/game.log" | head -3
(( gap <= STUCK )) || { echo "stuck: no driving for ${gap} s"; exit 1; }
(( code == 0 || code == 143 )) || exit 1
