#!/usr/bin/env bash
# A contact sheet of 200 pictures of 12 megapixels, each with a filter edit,
# rendered for the page view as the background renderer does: time per
# picture with and without the edit, what the pictures then hold, and peak
# memory, measured in process by bench_edited_sheet.
#
#   bench/edited_sheet.sh [BUILD_DIR] [COUNT] [CELL_PIXELS]
#   PHOTOS=dir FILES=n bench/edited_sheet.sh      reuse (or keep) the photos there (default 8 files)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
count=${2:-200}
cell=${3:-150}
files=${FILES:-8}
photos=${PHOTOS:-${TMPDIR:-/tmp}/ql-layout-photos-$files}
cmake --build "$build" --target bench_edited_sheet bench_batch_driver >/dev/null
if [ "$(find "$photos" -maxdepth 1 -name '*.jpg' 2>/dev/null | wc -l)" -ne "$files" ]; then
  echo "generating $files photos 4000x3000 in $photos ..."
  rm -rf "$photos"
  "$build/bench/bench_batch_driver" generate "$photos" "$files" 4000 3000
fi
"$build/bench/bench_edited_sheet" "$photos" "$count" "$cell"
