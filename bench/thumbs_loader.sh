#!/usr/bin/env bash
# The thumbnail browser's loader (a pool of workers, one per core but one) on
# COUNT 12-megapixel JPEG photos (q90, no embedded thumbnails): first
# screenful, all thumbnails, the second visit through the cache file and peak
# memory, measured in process by bench_thumbs_loader; the cached folder at
# drawing ratios 1 and 2 in alternated rounds (first screen, settled status,
# the sharp copies of the screen in view, pixels held); then the whole first
# visit as a process beside vipsthumbnail run on every core
# (xargs -P$(nproc)), the practical limit of the machine, and the ratio.
#
#   bench/thumbs_loader.sh [BUILD_DIR] [COUNT]     COUNT defaults to 1000
#   PHOTOS=dir bench/thumbs_loader.sh              reuse (or keep) the photos there
#   ROUNDS=n bench/thumbs_loader.sh                rounds of each ratio (default 7)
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
"$driver" --cached "$photos" "${ROUNDS:-7}"

if command -v vipsthumbnail >/dev/null; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  # Wall seconds and peak KiB of a whole process, alternately, three times
  # each; the median of each is printed.
  ours=() vips=()
  for _ in 1 2 3; do
    ours+=("$(/usr/bin/time -f '%e %M' "$driver" --first "$photos" 2>&1 >/dev/null | tail -1)")
    vips+=("$(/usr/bin/time -f '%e %M' sh -c 'find "$1" -maxdepth 1 -name "*.jpg" -print0 |
      xargs -0 -P"$(nproc)" -n 10 vipsthumbnail --size 85x80 -o "$2/%s.png"' sh "$photos" "$work" 2>&1 >/dev/null |
      tail -1)")
  done
  median() { printf '%s\n' "$@" | sort -n | sed -n 2p; }
  ours_s=$(median "${ours[@]}" | cut -d' ' -f1)
  ours_kib=$(printf '%s\n' "${ours[@]}" | cut -d' ' -f2 | sort -n | tail -1)
  vips_s=$(median "${vips[@]}" | cut -d' ' -f1)
  printf 'first visit, whole process: %.2f s (median of 3), peak %d KiB\n' "$ours_s" "$ours_kib"
  printf 'vipsthumbnail on %d cores (xargs -P): %.2f s (median of 3)\n' "$(nproc)" "$vips_s"
  printf 'ratio ours/vips (all thumbnails): %.2f\n' "$(echo "$ours_s / $vips_s" | bc -l)"
else
  echo "vipsthumbnail not installed (scripts/install-bench-deps.sh): no ratio"
fi
