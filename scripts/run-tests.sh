#!/usr/bin/env bash
# Runs every test of a build folder under Wine in a fresh prefix (on Xvfb when there is no display),
# then stops that prefix's Wine server.
# Usage: scripts/run-tests.sh BUILD_DIR ARCH
set -u
build=$(cd "$1" && pwd) arch=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$build/wineprefix" "$build/wineprefix.lock"
"$here/with-display.sh" ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 600
rc=$?
WINEPREFIX="$build/wineprefix" /usr/lib/wine/wineserver -k 2>/dev/null || true
exit $rc
