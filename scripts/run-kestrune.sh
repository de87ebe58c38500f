#!/usr/bin/env bash
# Starts Kestrune.exe of a build folder under Wine, in a prefix of its own (BUILD_DIR/wineprefix-run).
# With a display it runs until closed. Without one it runs on Xvfb inside a Wine desktop window (which
# draws the window frames a window manager would), saves a screenshot of the splash and one of the main
# window into the build folder, and ends what it started.
# Usage: scripts/run-kestrune.sh BUILD_DIR ARCH [ARGS...]
set -eu
build=$(cd "$1" && pwd) arch=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
export KESTRUNE_WINEPREFIX=$build/wineprefix-run
program=$build/bin/Kestrune.exe
[ -f "$program" ] || { echo "run-kestrune: $program is missing (make build)" >&2; exit 1; }

# A new prefix gets Wine's own fonts (Tahoma for the dialogs, Marlett for the caption buttons) in its
# Fonts folder, where Wine finds them whatever its data folder.
"$here/wine-run.sh" "$build" "$arch" cmd /c exit >/dev/null 2>&1 || true
fonts=$KESTRUNE_WINEPREFIX/drive_c/windows/Fonts
mkdir -p "$fonts"
for f in /usr/share/wine/fonts/*.ttf; do
  [ -e "$f" ] && [ ! -e "$fonts/$(basename "$f")" ] && cp "$f" "$fonts/"
done

if [ -n "${DISPLAY:-}" ] && [ -z "${KESTRUNE_RUN_ON_XVFB:-}" ]; then
  exec "$here/wine-run.sh" "$build" "$arch" "$program" "$@"
fi
if [ -z "${KESTRUNE_RUN_ON_XVFB:-}" ]; then
  KESTRUNE_RUN_ON_XVFB=1 exec "$here/with-display.sh" "$0" "$build" "$arch" "$@"
fi

windows_path="Z:$(printf '%s' "$program" | tr / '\\')"
"$here/wine-run.sh" "$build" "$arch" explorer /desktop=Kestrune,1280x1024 "$windows_path" "$@" &
started=$!
sleep "${KESTRUNE_SPLASH_WAIT:-1.5}"
import -window root "$build/kestrune-splash.png"
sleep "${KESTRUNE_SHOT_WAIT:-8}"
import -window root "$build/kestrune-main.png"
kill "$started" 2>/dev/null || true
wait "$started" 2>/dev/null || true
WINEPREFIX=$KESTRUNE_WINEPREFIX /usr/lib/wine/wineserver -k 2>/dev/null || true
echo "screenshots: $build/kestrune-splash.png $build/kestrune-main.png"
