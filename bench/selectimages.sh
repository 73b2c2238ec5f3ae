#!/usr/bin/env bash
# Ombrevane's Select Images page on COUNT 12-megapixel JPEG photos (q90):
# time until every thumbnail is shown (first visit, and second visit with
# the cache file) and Add All with the properties column filled.
#
#   bench/selectimages.sh [BUILD_DIR] [COUNT]     COUNT defaults to 1000
#   PHOTOS=dir bench/selectimages.sh              reuse (or keep) the photos there
#   EXIF=1 bench/selectimages.sh                   photos with a 160 x 120 Exif thumbnail,
#                                                  as cameras write them
#
# DISTINCT photos (default 25) are generated and copied round to COUNT.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
count=${2:-1000}
distinct=${DISTINCT:-25}
exif=${EXIF:-0}
suffix=$([ "$exif" = 1 ] && echo "-exif" || true)
photos=${PHOTOS:-${TMPDIR:-/tmp}/ql-select-photos-$count$suffix}
cmake --build "$build" --target bench_selectimages bench_batch_driver >/dev/null

if [ "$(find "$photos" -maxdepth 1 -name '*.jpg' 2>/dev/null | wc -l)" -ne "$count" ]; then
  echo "generating $distinct photos 4000x3000, copied to $count in $photos ..."
  rm -rf "$photos"
  seed=$(mktemp -d)
  "$build/bench/bench_batch_driver" generate "$seed" "$distinct" 4000 3000 $([ "$exif" = 1 ] && echo exif || true)
  mkdir -p "$photos"
  mapfile -t files < <(find "$seed" -maxdepth 1 -name '*.jpg' | sort)
  for ((i = 0; i < count; i++)); do
    cp "${files[$((i % ${#files[@]}))]}" "$photos/$(printf 'IMG_%04d.jpg' "$i")"
  done
  rm -rf "$seed"
fi

"$build/bench/bench_selectimages" "$photos"
