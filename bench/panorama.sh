#!/usr/bin/env bash
# Peak memory and time of exporting a 16400 x 12300 JPEG (201 MP, q90,
# beyond the image library's 512 MB limit when decoded whole) with the
# batch loop's watermarks, fitted into 1600 x 1600 and 1024 x 1024 (landscape:
# 1600 and 1024 wide), one worker. The peak resident size is /usr/bin/time's.
#
#   bench/panorama.sh [build-dir]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
cmake --build "$BUILD" --target bench_batch_driver imgtool >/dev/null
DRIVER="$BUILD/bench/bench_batch_driver"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/in"

echo "generating a 16400x12300 photo ..."
"$DRIVER" generate "$WORK/in" 1 16400 12300
"$DRIVER" logo "$WORK/logo.png"
echo "input: $(du -h "$WORK/in"/*.jpg | cut -f1)"

for fit in 1600 1024; do
  mkdir -p "$WORK/out$fit"
  /usr/bin/time -v -o "$WORK/time$fit" "$DRIVER" run "$WORK/in" "$WORK/out$fit" "$WORK/logo.png" 1 "$fit"
  rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$WORK/time$fit")
  wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$WORK/time$fit")
  size=$("$BUILD/tools/imgtool" info "$WORK/out$fit"/* | cut -d" " -f1,2 | tr " " x)
  echo "fit $fit: output $size, peak RSS $((rss / 1024)) MB, wall $wall"
done
