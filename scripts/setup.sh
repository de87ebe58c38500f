#!/usr/bin/env bash
# Makes a Debian 12 machine ready to build and test Kestrune: packages from apt, then libjpeg-turbo and
# libpng cross-built from Debian's own source packages into a cache outside the repository.
# Usage: scripts/setup.sh ARCH...   (ARCH is i686 or x86_64; each gets its own dependency builds)
# Safe to run again: everything already present is skipped.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
cache=${KESTRUNE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kestrune}
arches=("$@")
[ ${#arches[@]} -gt 0 ] || arches=(i686)

say() { printf '[setup] %s\n' "$*"; }
as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

# ---- apt packages --------------------------------------------------------------------------------
packages=(mingw-w64 wine wine64 wine32:i386 xvfb xauth nasm libz-mingw-w64-dev googletest imagemagick fonts-dejavu-core fonts-wine
          cmake make xz-utils python3 openssl libjpeg-turbo-progs)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  say "installing: ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then as_root dpkg --add-architecture i386; fi
  as_root apt-get update -q >&2
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# ---- dependency sources --------------------------------------------------------------------------
# A deb-src entry mirrors every deb entry the machine already has, so no host name lives in this repo.
ensure_deb_src() {
  local d=/etc/apt/sources.list.d
  [ -f "$d/kestrune-deb-src.sources" ] || [ -f "$d/kestrune-deb-src.list" ] && return 0
  local added=0 f
  for f in "$d"/*.sources; do
    [ -f "$f" ] || continue
    case "$f" in *kestrune-deb-src*) continue ;; esac
    if grep -qE '^Types:.*\bdeb\b' "$f" && ! grep -qE '^Types:.*deb-src' "$f"; then
      sed -E 's/^Types:.*/Types: deb-src/' "$f" | as_root tee -a "$d/kestrune-deb-src.sources" >/dev/null
      echo | as_root tee -a "$d/kestrune-deb-src.sources" >/dev/null
      added=1
    fi
  done
  if [ -f /etc/apt/sources.list ] && grep -qE '^deb ' /etc/apt/sources.list; then
    sed -nE 's/^deb (.*)/deb-src \1/p' /etc/apt/sources.list | as_root tee "$d/kestrune-deb-src.list" >/dev/null
    added=1
  fi
  [ $added = 1 ] || { echo "no apt source entries to derive a deb-src entry from" >&2; exit 1; }
  as_root apt-get update -q >&2
}

# Fetches the upstream tarball of a Debian source package into $2; only the .orig tarball is needed,
# so a missing Debian patch tarball is not an error.
fetch_orig() {
  local src=$1 dir=$2
  mkdir -p "$dir"
  if ! ls "$dir"/*.orig.tar.* >/dev/null 2>&1; then
    ensure_deb_src
    (cd "$dir" && apt-get source --download-only -q "$src" >/dev/null 2>&1 || true)
  fi
  ls "$dir"/*.orig.tar.* 2>/dev/null | head -n 1
}

# Upstream version from a tarball name: pkg_1.2.3.orig.tar.gz -> 1.2.3
orig_version() { basename "$1" | sed -E 's/^[^_]+_([^-]+)\.orig\.tar\..*$/\1/'; }

build_dep() {
  local arch=$1 src=$2 name=$3; shift 3
  local linkname="$cache/deps/$arch/current-$name"
  if [ -f "$linkname/.built" ]; then return 0; fi
  local tarball version prefix work
  tarball=$(fetch_orig "$src" "$cache/sources/$src")
  [ -n "$tarball" ] || { echo "could not fetch the source of $src" >&2; exit 1; }
  version=$(orig_version "$tarball")
  prefix="$cache/deps/$arch/$name-$version"
  if [ ! -f "$prefix/.built" ]; then
    say "building $name $version for $arch"
    work=$(mktemp -d)
    tar xf "$tarball" -C "$work"
    local top; top=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)
    rm -rf "$prefix"
    cmake -S "$top" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-$arch.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$work/configure.log" 2>&1 \
      || { cat "$work/configure.log"; exit 1; }
    cmake --build "$work/build" -j"$(nproc)" >"$work/build.log" 2>&1 || { tail -50 "$work/build.log"; exit 1; }
    cmake --install "$work/build" >/dev/null
    touch "$prefix/.built"
    rm -rf "$work"
  fi
  ln -sfn "$prefix" "$linkname"
}

for arch in "${arches[@]}"; do
  triplet=$arch-w64-mingw32
  mkdir -p "$cache/deps/$arch"
  build_dep "$arch" libjpeg-turbo libjpeg-turbo \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=ON -DWITH_JPEG8=OFF
  build_dep "$arch" libpng1.6 libpng \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_LIBRARY="/usr/$triplet/lib/libz.a" -DZLIB_INCLUDE_DIR="/usr/$triplet/include"
done
say "ready (dependencies in $cache/deps)"
