#!/usr/bin/env bash
# The page view rendering a 40-page layout of 160 pictures of 12 megapixels
# (COUNT distinct JPEG files, placed in turn): first complete frame of the
# visible pages, every picture rendered, longest stall of the user-interface
# thread and peak memory, measured in process by bench_layout_render.
#
#   bench/layout_render.sh [BUILD_DIR] [ZOOM_MODE]
#   PHOTOS=dir COUNT=n bench/layout_render.sh      reuse (or keep) the photos there (default 8)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
mode=${2:-3}
count=${COUNT:-8}
photos=${PHOTOS:-${TMPDIR:-/tmp}/ql-layout-photos-$count}
cmake --build "$build" --target bench_layout_render bench_batch_driver >/dev/null
if [ "$(find "$photos" -maxdepth 1 -name '*.jpg' 2>/dev/null | wc -l)" -ne "$count" ]; then
  echo "generating $count photos 4000x3000 in $photos ..."
  rm -rf "$photos"
  "$build/bench/bench_batch_driver" generate "$photos" "$count" 4000 3000
fi
"$build/bench/bench_layout_render" "$photos" "$mode"
