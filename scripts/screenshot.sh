#!/usr/bin/env bash
# Starts a Windows program under Wine, waits, and saves a PNG of the screen; ends only what it started
# (the program and, when there was no display, the Xvfb it started for it).
# Usage: scripts/screenshot.sh OUT.png BUILD_DIR ARCH PROGRAM [ARGS...]   (KESTRUNE_SHOT_WAIT: seconds, default 8)
set -u
out=$1 build=$2 arch=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${DISPLAY:-}" ]; then
  exec "$here/with-display.sh" "$0" "$out" "$build" "$arch" "$@"
fi
"$here/wine-run.sh" "$build" "$arch" "$@" &
prog=$!
sleep "${KESTRUNE_SHOT_WAIT:-8}"
import -window root "$out"
rc=$?
if kill -0 $prog 2>/dev/null; then
  kill $prog 2>/dev/null
  wait $prog 2>/dev/null
fi
[ $rc = 0 ] && echo "screenshot: $out"
exit $rc
