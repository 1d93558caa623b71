#!/usr/bin/env bash
# Starts the windowed game when a display is there, else the headless demo.
set -u
bin=$1
shift
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin" "$@"
fi
echo "play: no display found; running the headless demo: the autopilot drives the stored level (trace on stdout)"
exec "$bin" --headless --autopilot --until 300 --trace - "$@"
