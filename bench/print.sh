#!/usr/bin/env bash
# Printing a 40-page layout of 160 pictures of 12 megapixels (COUNT distinct
# JPEG files, placed in turn) to a PDF file at 300 dpi in the Optimize mode:
# total time and peak memory, measured in process by bench_print.
#
#   bench/print.sh [BUILD_DIR] [MODE]
#   PHOTOS=dir COUNT=n bench/print.sh      reuse (or keep) the photos there (default 8)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
mode=${2:-1}
count=${COUNT:-8}
photos=${PHOTOS:-${TMPDIR:-/tmp}/ql-layout-photos-$count}
cmake --build "$build" --target bench_print bench_batch_driver >/dev/null
if [ "$(find "$photos" -maxdepth 1 -name '*.jpg' 2>/dev/null | wc -l)" -ne "$count" ]; then
  echo "generating $count photos 4000x3000 in $photos ..."
  rm -rf "$photos"
  "$build/bench/bench_batch_driver" generate "$photos" "$count" 4000 3000
fi
out=$(mktemp --suffix=.pdf)
trap 'rm -f "$out"' EXIT
"$build/bench/bench_print" "$photos" "$out" "$mode"
