#!/usr/bin/env bash
# Runs a Windows program of one build folder under Wine, in that build folder's own prefix.
# Usage: scripts/wine-run.sh BUILD_DIR ARCH PROGRAM [ARGS...]   (ARCH: i686 or x86_64)
set -eu
build=$1 arch=$2
shift 2
case "$arch" in
  i686)   loader=/usr/lib/wine/wine;   export WINEARCH=win32 ;;
  x86_64) loader=/usr/lib/wine/wine64; export WINEARCH=win64 ;;
  *) echo "unknown architecture $arch" >&2; exit 2 ;;
esac
export WINELOADER=$loader
export WINEPREFIX=${KESTRUNE_WINEPREFIX:-$build/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
# Many tests start at once: the first one creates the prefix while the others wait for it.
if [ ! -f "$WINEPREFIX/.ready" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.ready" ]; then
      "$loader" wineboot -i >/dev/null 2>&1 || true
      "$(dirname "$loader")/wineserver" -w || true
      touch "$WINEPREFIX/.ready"
    fi
  ) 9>"$WINEPREFIX.lock"
fi
exec "$loader" "$@"
