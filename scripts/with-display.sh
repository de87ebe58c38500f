#!/usr/bin/env bash
# Runs a command with an X display: the current one, or an Xvfb started for it and stopped afterwards.
# Usage: scripts/with-display.sh COMMAND [ARGS...]
set -u
if [ -n "${DISPLAY:-}" ]; then exec "$@"; fi
n=90
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null' EXIT
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
export DISPLAY=":$n"
"$@"
