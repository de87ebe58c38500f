#!/usr/bin/env bash
# Checks that every program and DLL of an i686 build is a 32-bit Windows binary that imports
# nothing but system DLLs and the project's own DLLs (no MinGW runtime or dependency DLLs).
# Usage: scripts/check-binaries.sh BIN_DIR
set -eu
bin=$1
sysdir=/usr/lib/i386-linux-gnu/wine/i386-windows
fail=0
shopt -s nullglob nocaseglob
for f in "$bin"/*.exe "$bin"/*.dll; do
  if ! file -b "$f" | grep -q '^PE32 executable.*Intel 80386'; then
    echo "not a PE32 i386 binary: $f ($(file -b "$f"))"; fail=1
  fi
  decorated=$(i686-w64-mingw32-objdump -p "$f" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | grep '@' || true)
  if [ -n "$decorated" ]; then echo "$(basename "$f") exports decorated names: $decorated"; fail=1; fi
  for dll in $(i686-w64-mingw32-objdump -p "$f" | sed -nE 's/^\s*DLL Name: (.*)$/\1/p'); do
    lower=$(echo "$dll" | tr 'A-Z' 'a-z')
    if ls "$bin" | tr 'A-Z' 'a-z' | grep -qx "$lower"; then continue; fi
    if [ -e "$sysdir/$lower" ]; then continue; fi
    echo "$(basename "$f") imports $dll, which is not a system DLL"; fail=1
  done
done
[ $fail = 0 ] && echo "binaries: all PE32 i386, system imports only"
exit $fail
