#!/usr/bin/env bash
# Makes the Wine prefix of the camera-drive tests: drive letters K, L, M, N and R mapped to empty folders of the
# build, K, L, N and R removable (K with the volume label "KESTRUNE"), M a fixed disk. Wine reads drive types
# and labels only when its server starts, and restarting a server ends every program of its prefix, so these
# tests get a prefix of their own, made before any of them runs.
# Usage: prepare-drives.sh BUILD_DIR ARCH
set -eu
build=$(cd "$1" && pwd) arch=$2
here=$(cd "$(dirname "$0")" && pwd)
prefix=$build/zvusbs-wineprefix
drives=$build/zvusbs-drives
server=/usr/lib/wine/wineserver

WINEPREFIX=$prefix $server -k 2>/dev/null || true
rm -rf "$prefix" "$prefix.lock" "$drives"
export KESTRUNE_WINEPREFIX=$prefix
"$here/../../scripts/wine-run.sh" "$build" "$arch" cmd /c exit 0 >/dev/null

declare -A types=([k]=floppy [l]=floppy [m]=hd [n]=floppy [r]=floppy)
view=
[ "$arch" = x86_64 ] && view=/reg:64  # the 64-bit drive manager reads the 64-bit registry view
for letter in "${!types[@]}"; do
  mkdir -p "$drives/$letter"
  ln -sfn "$drives/$letter" "$prefix/dosdevices/$letter:"
  "$here/../../scripts/wine-run.sh" "$build" "$arch" reg add 'HKLM\Software\Wine\Drives' /v "$letter:" \
    /d "${types[$letter]}" /f $view >/dev/null
done
printf 'KESTRUNE' >"$drives/k/.windows-label"

# The next program started in the prefix brings up a server that reads the drives above.
WINEPREFIX=$prefix $server -w
echo "test drives ready in $prefix"
