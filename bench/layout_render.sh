#!/usr/bin/env bash
# The page view rendering a layout of four 12-megapixel pictures a page at
# Fit Page, measured in process by bench_layout_render: first complete frame,
# every picture rendered, CPU, the longest stall of the user-interface
# thread and peak memory, for plain pictures on one render worker and on the
# pool, for pictures turned upright by a camera's orientation records
# (Rotate 90) and for sharpened pictures (Sharpen x3, reopened from a saved
# layout). The cases run one after another in each round, ROUNDS rounds, so
# that a busy machine slows the cases of a round alike; the last lines give
# the ratios of each round's pair, their median and their range.
#
#   bench/layout_render.sh [BUILD_DIR] [PAGES] [WORKERS]
#   PHOTOS=dir COUNT=n      reuse (or keep) the photos there (default 4 photos)
#   CPUS=0-3                run the cases with `taskset -c CPUS` (the pool counts
#                           the processors it may use: 4 give 3 workers)
#   ROUNDS=n                rounds (default 3)
#   ZOOM=mode               zoom mode (default 1, Fit Page)
#
# WORKERS (default: the renderer's own, one per usable processor but one) is
# the pool's size; the one-thread case always has one worker.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
pages=${2:-20}
workers=${3:-0}
count=${COUNT:-4}
rounds=${ROUNDS:-3}
zoom=${ZOOM:-1}
photos=${PHOTOS:-${TMPDIR:-/tmp}/ql-layout-photos-$count}
cmake --build "$build" --target bench_layout_render bench_batch_driver >/dev/null
if [ "$(find "$photos" -maxdepth 1 -name '*.jpg' 2>/dev/null | wc -l)" -ne "$count" ]; then
  echo "generating $count photos 4000x3000 in $photos ..."
  rm -rf "$photos"
  "$build/bench/bench_batch_driver" generate "$photos" "$count" 4000 3000
fi
pin=()
[ -n "${CPUS:-}" ] && pin=(taskset -c "$CPUS")
driver="$build/bench/bench_layout_render"
layout="$photos/bench-sharpen3-$pages.qlx"
if [ ! -f "$layout" ]; then
  echo "saving the sharpened layout $layout (once) ..."
  "${pin[@]}" "$driver" --save "$photos" "$pages" sharpen3 "$layout"
fi

# run CASE EDITS WORKERS: one timed run; its RESULT fields as CASE_field=value
results=$(mktemp)
trap 'rm -f "$results"' EXIT
run() {
  local out
  out=$("${pin[@]}" "$driver" "$photos" "$zoom" "$pages" "$2" "$3")
  echo "$out" | sed "s/^/  $1: /" | grep -v RESULT >&2
  echo "$out" | grep '^RESULT' | sed "s/^RESULT /$r $1 /" >>"$results"
}
for r in $(seq 1 "$rounds"); do
  echo "round $r" >&2
  run one-thread none 1
  run plain none "$workers"
  run portrait rotate90 "$workers"
  run edited sharpen3 "$workers"
done

awk '
  { for (i = 3; i <= NF; i++) { split($i, kv, "="); v[$1, $2, kv[1]] = kv[2] } n = ($1 > n ? $1 : n) }
  function report(label, a, b, fa, fb,    i, k, x, xs, lo, hi, med, m) {
    k = 0
    for (i = 1; i <= n; i++) if (v[i, b, fb] > 0) xs[++k] = v[i, a, fa] / v[i, b, fb]
    if (k == 0) return
    for (i = 1; i <= k; i++) for (m = i + 1; m <= k; m++) if (xs[m] < xs[i]) { x = xs[i]; xs[i] = xs[m]; xs[m] = x }
    med = (k % 2) ? xs[(k + 1) / 2] : (xs[k / 2] + xs[k / 2 + 1]) / 2
    printf "%-34s %.2f (%.2f .. %.2f over %d rounds)\n", label ":", med, xs[1], xs[k], k
  }
  END {
    stall = 0
    split("one-thread plain portrait edited", names, " ")
    for (i = 1; i <= n; i++) for (j = 1; j <= 4; j++) if (v[i, names[j], "stall_ms"] > stall) stall = v[i, names[j], "stall_ms"]
    printf "%-34s %d ms\n", "longest user-interface stall:", stall
    report("portrait/plain peak memory", "portrait", "plain", "peak_mb", "peak_mb")
    report("edited/plain first look", "edited", "plain", "first_ms", "first_ms")
    report("edited/plain", "edited", "plain", "all_ms", "all_ms")
    report("portrait/plain", "portrait", "plain", "all_ms", "all_ms")
    report("pool/one-thread", "plain", "one-thread", "all_ms", "all_ms")
  }' "$results"
