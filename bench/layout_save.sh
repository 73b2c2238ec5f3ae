#!/usr/bin/env bash
# Saving and opening a big layout, measured in process by bench_layout_save:
# a contact sheet (3 x 4 a page) of 500 and 2000 pictures placed from a
# folder of 12-megapixel photos, each holding its thumbnail, saved (so every
# picture is stored as rendered afresh from its file at the page's actual
# size); then the layout opened (time, memory held, peak memory) and saved
# again untouched, which must give the very same bytes.
#
#   bench/layout_save.sh [BUILD_DIR] [COUNT...]        default counts: 500 2000
#   PHOTOS=dir FILES=n bench/layout_save.sh            reuse (or keep) the photos there (default 16 files)
#   OUT=dir bench/layout_save.sh                       where the layouts go (default a temporary folder)
#
# Each size ends with a line "RESULT pictures=N save_ms=.. per_picture_ms=.. open_ms=.. held_mb=.. peak_mb=..".
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(500 2000)
files=${FILES:-16}
photos=${PHOTOS:-${TMPDIR:-/tmp}/ql-layout-photos-$files}
out=${OUT:-$(mktemp -d)}
cmake --build "$build" --target bench_layout_save bench_batch_driver >/dev/null
if [ "$(find "$photos" -maxdepth 1 -name '*.jpg' 2>/dev/null | wc -l)" -ne "$files" ]; then
  echo "generating $files photos 4000x3000 in $photos ..."
  rm -rf "$photos"
  "$build/bench/bench_batch_driver" generate "$photos" "$files" 4000 3000
fi
for n in "${counts[@]}"; do
  saved=$out/layout$n.qlx again=$out/layout$n-again.qlx
  save=$("$build/bench/bench_layout_save" save "$photos" "$n" "$saved" 2>/dev/null)
  echo "$save" | grep -v '^RESULT'
  open=$("$build/bench/bench_layout_save" open "$saved" "$again" 2>/dev/null)
  echo "$open" | grep -v '^RESULT'
  if cmp -s "$saved" "$again"; then echo "saved again untouched: the same bytes"; else echo "saved again untouched: DIFFERENT BYTES"; fi
  s=$(echo "$save" | sed -n 's/^RESULT //p') o=$(echo "$open" | sed -n 's/^RESULT pictures=[0-9]* //p')
  echo "RESULT $s $o"
  rm -f "$saved" "$again"
done
