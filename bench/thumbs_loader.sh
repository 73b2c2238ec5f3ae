#!/usr/bin/env bash
# The thumbnail browser's loader thread on COUNT 12-megapixel JPEG photos
# (q90): first screenful, all thumbnails, the second visit through the cache
# file and peak memory, measured in process by bench_thumbs_loader; then
# vipsthumbnail on the same folder in one process, and the ratio.
#
#   bench/thumbs_loader.sh [BUILD_DIR] [COUNT]     COUNT defaults to 1000
#   PHOTOS=dir bench/thumbs_loader.sh              reuse (or keep) the photos there
#
# The photos are generated once per count and kept in $PHOTOS (default
# ${TMPDIR:-/tmp}/ql-thumbs-photos-COUNT); remove the folder to regenerate.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
count=${2:-1000}
photos=${PHOTOS:-${TMPDIR:-/tmp}/ql-thumbs-photos-$count}
cmake --build "$build" --target bench_thumbs_loader bench_batch_driver >/dev/null
driver=$build/bench/bench_thumbs_loader

if [ "$(find "$photos" -maxdepth 1 -name '*.jpg' 2>/dev/null | wc -l)" -ne "$count" ]; then
  echo "generating $count photos 4000x3000 in $photos ..."
  rm -rf "$photos"
  "$build/bench/bench_batch_driver" generate "$photos" "$count" 4000 3000
fi

out=$("$driver" "$photos")
echo "$out" | grep -v '^RESULT'
all_ms=$(echo "$out" | sed -n 's/^RESULT .*all_ms=\([0-9-]*\) second.*/\1/p')

if command -v vipsthumbnail >/dev/null; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  t0=$(date +%s.%N)
  vipsthumbnail "$photos"/*.jpg --size 85x80 -o "$work/%s.png"
  t1=$(date +%s.%N)
  vips_ms=$(echo "($t1 - $t0) * 1000" | bc -l | xargs printf '%.0f')
  echo "vipsthumbnail, same folder, one process: $vips_ms ms"
  printf 'ratio ours/vips (all thumbnails): %.2f\n' "$(echo "$all_ms / $vips_ms" | bc -l)"
else
  echo "vipsthumbnail not installed (scripts/install-bench-deps.sh): no ratio"
fi
