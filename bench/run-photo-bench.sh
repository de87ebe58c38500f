#!/usr/bin/env bash
# Photo benchmarks, side by side in one run: the bare limit of thumbnail decoding (our program decoding each
# photo with libjpeg-turbo at 1/8 and nothing else), the image layer's thumbnail path on the same files, both
# under Wine, and native djpeg -scale 1/8 for context. The photo set is built once, outside the repository,
# from Debian packages by the shared make-photo-set.sh.
# Usage: bench/run-photo-bench.sh [PASSES]   (after a build; make bench does both)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
passes=${1:-3}
arch=$("$repo/scripts/test-arch.sh")
build=$repo/build/$arch
photos=${KESTRUNE_PHOTOS:-${XDG_CACHE_HOME:-$HOME/.cache}/kestrune-photos}
maker=${KESTRUNE_PHOTO_SET_SCRIPT:-$repo/../shared/bench/make-photo-set.sh}

if ! ls "$photos"/photos/*.jpg >/dev/null 2>&1; then
  [ -f "$maker" ] || { echo "no photo set in $photos and no $maker to build it" >&2; exit 1; }
  bash "$maker" "$photos"
fi
cmake --build "$build" --target decode_limit layer_thumbnail -j"${JOBS:-3}" >/dev/null

count=$(ls "$photos"/photos/*.jpg | wc -l)
echo "photo set: $count photos in $photos/photos ($(du -sh "$photos/photos" | cut -f1))"
if [ "$arch" != i686 ]; then
  echo "note: this machine's kernel cannot run 32-bit programs, so these figures come from the x86_64 build"
fi
folder="Z:$(echo "$photos/photos" | tr / '\\')"
limit_out=$("$repo/scripts/wine-run.sh" "$build" "$arch" "$build/bin/decode_limit.exe" "$folder" "$passes")
echo "$limit_out"
layer_out=$("$repo/scripts/wine-run.sh" "$build" "$arch" "$build/bin/layer_thumbnail.exe" "$folder" "$passes")
echo "$layer_out"
WINEPREFIX="$build/wineprefix" /usr/lib/wine/wineserver -k 2>/dev/null || true

best() { sed -nE 's/.*best: ([0-9.]+) photos\/s.*/\1/p' <<<"$1"; }
limit=$(best "$limit_out") layer=$(best "$layer_out")

native=""
if command -v djpeg >/dev/null; then
  echo "native djpeg -scale 1/8 (one process a photo), $count photos"
  for pass in $(seq "$passes"); do
    start=$(date +%s.%N)
    for f in "$photos"/photos/*.jpg; do djpeg -scale 1/8 -outfile /dev/null "$f"; done
    rate=$(awk -v n="$count" -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.1f", n / (e - s) }')
    echo "  pass $pass: $rate photos/s"
    native=$(awk -v a="$native" -v b="$rate" 'BEGIN { print (a == "" || b > a) ? b : a }')
  done
else
  echo "native djpeg not found (package libjpeg-turbo-progs): skipped"
fi

echo
echo "summary (best of $passes passes, photos per second):"
printf '  %-44s %8s\n' "bare limit: libjpeg-turbo 1/8 under Wine" "$limit" \
  "image layer thumbnail path under Wine" "$layer"
awk -v a="$layer" -v b="$limit" 'BEGIN { printf "  %-44s %8.2f\n", "image layer / bare limit", a / b }'
[ -n "$native" ] && printf '  %-44s %8s\n' "native djpeg -scale 1/8" "$native"
exit 0
