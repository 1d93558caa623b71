#!/usr/bin/env bash
# Starts the windowed game when a display is there, else the headless demo: the autopilot
# drives the stored level, a short report is printed, and a map of the level with the car's
# path and a screenshot with traffic are written beside the binary (their paths are printed).
# Any arguments go to the game; `--trace -` adds the JSON trace on standard output.
set -u
bin=$1
shift
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin" "$@"
fi
echo "play: no display found; running the headless demo"
exec "$bin" --demo "$(dirname "$bin")/demo" "$@"
