#!/usr/bin/env bash
# Printing a 40-page contact sheet of 160 pictures of 12 megapixels (COUNT
# distinct JPEG files, placed in turn, four a page) to a PDF file at 300 dpi
# in the Optimize mode, measured in process by bench_print, beside the decode
# floor: djpeg decoding of each of the same 160 pictures what the print
# decodes of it (the scale and the part its decoder reads, as bench_print
# --decodes says them: -scale M/8 -crop WxH+X+Y), in 4 processes at once.
# The two run one after the other in each round, ROUNDS rounds, so that a busy
# machine slows both alike; the last line gives the ratio of each round's
# pair, their median and their range.
#
#   bench/print.sh [BUILD_DIR] [MODE] [WORKERS]
#   PHOTOS=dir COUNT=n      reuse (or keep) the photos there (default 8)
#   CPUS=0-3                run both with `taskset -c CPUS` (the print job's pool
#                           counts the processors it may use: 4 give 4 workers)
#   ROUNDS=n                rounds (default 3)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
mode=${2:-1}
workers=${3:-0}
count=${COUNT:-8}
rounds=${ROUNDS:-3}
photos=${PHOTOS:-${TMPDIR:-/tmp}/ql-layout-photos-$count}
command -v djpeg >/dev/null || { echo "djpeg is missing (libjpeg-turbo-progs; make bench installs it)" >&2; exit 2; }
cmake --build "$build" --target bench_print bench_batch_driver >/dev/null
if [ "$(find "$photos" -maxdepth 1 -name '*.jpg' 2>/dev/null | wc -l)" -ne "$count" ]; then
  echo "generating $count photos 4000x3000 in $photos ..."
  rm -rf "$photos"
  "$build/bench/bench_batch_driver" generate "$photos" "$count" 4000 3000
fi
pin=()
[ -n "${CPUS:-}" ] && pin=(taskset -c "$CPUS")
out=$(mktemp --suffix=.pdf)
list=$(mktemp)
trap 'rm -f "$out" "$list"' EXIT
# The pictures of the sheet in the order they are placed, each with what the
# print decodes of it: djpeg's arguments, seven lines a picture.
"$build/bench/bench_print" "$photos" --decodes "$mode" >"$list"
[ "$(wc -l <"$list")" -eq $((160 * 7)) ] || { echo "bench_print --decodes listed $(wc -l <"$list") lines" >&2; exit 1; }
echo "decode floor: djpeg $(sed -n 1,4p "$list" | paste -sd ' ') ... for the first picture"

ms() { echo $(($(date +%s%N) / 1000000)); }
ratios=()
for r in $(seq 1 "$rounds"); do
  t0=$(ms)
  "${pin[@]}" xargs -d '\n' -P 4 -n 7 -a "$list" djpeg
  floor=$(($(ms) - t0))
  result=$("${pin[@]}" "$build/bench/bench_print" "$photos" "$out" "$mode" "$workers")
  echo "$result" | grep -v RESULT | sed 's/^/  /'
  print=$(echo "$result" | sed -n 's/^RESULT print_ms=\([0-9]*\).*/\1/p')
  echo "round $r: decode floor (djpeg of what the print decodes, 4 processes) $floor ms, print $print ms"
  ratios+=("$(echo "scale=3; $print / $floor" | bc)")
done
printf '%s\n' "${ratios[@]}" | sort -n | awk '
  { x[NR] = $1 }
  END {
    med = (NR % 2) ? x[(NR + 1) / 2] : (x[NR / 2] + x[NR / 2 + 1]) / 2
    printf "print/decode floor: %.2f (%.2f .. %.2f over %d rounds)\n", med, x[1], x[NR], NR
  }'
