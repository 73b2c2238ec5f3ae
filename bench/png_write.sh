#!/bin/bash
# Writes a large photo as PNG with our encoder (`imgtool convert`), libvips
# (`vips copy`) and ImageMagick (`convert`), and prints each one's CPU time,
# peak memory and file size. The peers decode the same PNG first, as
# imgtool does. The photo: ImageMagick's plasma, enlarged with libvips to
# SIZE x SIZE (default 11000: ImageMagick's own limits refuse much more),
# with a little sensor noise.
#   bench/png_write.sh [IMGTOOL...]        (default: build/tools/imgtool)
#   SIZE=6000 bench/png_write.sh build/tools/imgtool ../main/build/tools/imgtool
# make bench installs the peers (scripts/install-bench-deps.sh).
set -euo pipefail
size=${SIZE:-11000}
[[ $# -gt 0 ]] || set -- build/tools/imgtool
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
convert -seed 7 -size 4000x2500 plasma:fractal -blur 0x2 -attenuate 0.4 +noise Gaussian -blur 0x0.6 -depth 8 \
  "$work/plasma.png"
vips resize "$work/plasma.png" "$work/up.v" "$(echo "$size / 4000" | bc -l)" --vscale "$(echo "$size / 2500" | bc -l)"
vips gaussnoise "$work/noise.v" "$size" "$size" --sigma 2
vips add "$work/up.v" "$work/noise.v" "$work/sum.v"
vips cast "$work/sum.v" "$work/photo.png[compression=1]" uchar
rm -f "$work"/*.v
echo "photo: ${size}x${size}, $(stat -c %s "$work/photo.png") bytes"
run() {
  local name=$1 out=$2
  shift 2
  /usr/bin/time -f "%U %S %M" -o "$work/time" "$@" >/dev/null
  read -r user sys peak <"$work/time"
  printf '%-28s cpu %7.2f s  peak %5d MB  file %10d bytes\n' "$name" "$(echo "$user + $sys" | bc -l)" \
    $((peak / 1024)) "$(stat -c %s "$out")"
  rm -f "$out"
}
for tool in "$@"; do run "$tool" "$work/ours.png" "$tool" convert "$work/photo.png" "$work/ours.png"; done
run "vips copy" "$work/vips.png" vips copy "$work/photo.png" "$work/vips.png"
run "convert (ImageMagick)" "$work/im.png" convert "$work/photo.png" "$work/im.png"
