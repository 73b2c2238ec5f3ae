#!/usr/bin/env bash
# Start-up of quillane up to its shown and painted main window (offscreen,
# --quit-after-paint), with an empty picture folder and with a folder of 1000
# photos, beside a bare QApplication that shows one window. Every run starts
# with a fresh settings folder in which the browsed folder is stored; the
# times are whole processes (start to exit), median and best of RUNS.
# Thumbnails are not waited for: they arrive later, on the loader's thread.
# Usage: bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
runs=${2:-15}
quillane=$build/quillane/quillane
bare=$build/bench/bench_bare_qapp
for p in "$quillane" "$bare"; do
  [ -x "$p" ] || { echo "no $p: build first" >&2; exit 1; }
done
command -v convert >/dev/null || { echo "missing convert (imagemagick): run scripts/install-bench-deps.sh" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/empty" "$work/photos"

# 1000 small photo-like JPEGs (160 x 120, plasma noise, quality 85): eight
# different pictures under 1000 names.
for i in $(seq 0 7); do
  convert -size 160x120 -seed "$i" plasma:fractal -quality 85 "$work/seed$i.jpg"
done
for i in $(seq -w 1 1000); do cp "$work/seed$((10#$i % 8)).jpg" "$work/photos/IMG_$i.jpg"; done

# One run: prints seconds.
run_once() {
  local folder=$1; shift
  local home=$work/home
  rm -rf "$home"; mkdir -p "$home/config/Brenmoor"
  if [ -n "$folder" ]; then
    printf '[Browse]\nDefaultPath=%s\n' "$folder" > "$home/config/Brenmoor/Quillane.conf"
  fi
  # The folder's thumbnail cache is not what is timed here.
  rm -f "$work/photos/quillane.brw" "$work/empty/quillane.brw"
  local t0 t1
  t0=$(date +%s%N)
  HOME=$home XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home "$@" -platform offscreen >/dev/null 2>&1
  t1=$(date +%s%N)
  echo "scale=3; ($t1 - $t0) / 1000000000" | bc
}

stats() {  # median and best of the numbers on stdin
  sort -n | awk '{a[NR]=$1} END {printf "median %.3f s  best %.3f s\n", a[int((NR+1)/2)], a[1]}'
}

measure() {
  local label=$1; shift
  local folder=$1; shift
  run_once "$folder" "$@" >/dev/null  # warm the file cache
  for _ in $(seq "$runs"); do run_once "$folder" "$@"; done | stats | sed "s/^/$label: /"
}

echo "start-up to a painted main window, $runs runs each (whole process):"
measure "QApplication alone          " "" "$bare"
measure "quillane, empty folder      " "$work/empty" "$quillane" --quit-after-paint
measure "quillane, 1000 photos       " "$work/photos" "$quillane" --quit-after-paint
echo "target: under 0.6 s for quillane in both folders"
