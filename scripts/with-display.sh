#!/usr/bin/env bash
# Runs a command with an X display: the current one, or an Xvfb started for it and stopped afterwards.
# Usage: scripts/with-display.sh COMMAND [ARGS...]
set -u
if [ -n "${DISPLAY:-}" ]; then exec "$@"; fi
xvfb=
for n in $(seq 90 140); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X$n" ] && break
    kill -0 $xvfb 2>/dev/null || break  # lost a race for this number: try the next
    sleep 0.1
  done
  if kill -0 $xvfb 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then break; fi
  xvfb=
done
[ -n "$xvfb" ] || { echo "could not start Xvfb" >&2; exit 1; }
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null' EXIT
export DISPLAY=":$n"
"$@"
