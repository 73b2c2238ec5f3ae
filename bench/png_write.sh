#!/bin/bash
# Writes a large photo as PNG with our encoder (`imgtool convert`), libvips
# (`vips copy`) and ImageMagick (`convert`), and prints each one's CPU time,
# peak memory and file size. The peers decode the same PNG first, as
# imgtool does. The photo: ImageMagick's plasma, enlarged with libvips to
# SIZE x SIZE (default 11000: ImageMagick's own limits refuse much more),
# with a little sensor noise. KIND=text writes a page of text and graphics
# instead: three columns of dark grey text on white with a row of coloured
# bars, SIZE x SIZE (default 3200), stored as 24-bit colour.
#   bench/png_write.sh [IMGTOOL...]        (default: build/tools/imgtool)
#   SIZE=6000 bench/png_write.sh build/tools/imgtool ../main/build/tools/imgtool
#   KIND=text bench/png_write.sh build/tools/imgtool ../main/build/tools/imgtool
# make bench installs the peers (scripts/install-bench-deps.sh).
set -euo pipefail
kind=${KIND:-photo}
[[ $kind == photo || $kind == text ]] || { echo "KIND is photo or text" >&2; exit 2; }
[[ $kind == text ]] && size=${SIZE:-3200} || size=${SIZE:-11000}
[[ $# -gt 0 ]] || set -- build/tools/imgtool
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [[ $kind == text ]]; then
  # Lines of a licence text, 18 pixels apart, column after column.
  args=()
  col=0
  y=20
  while IFS= read -r line; do
    args+=(-annotate "+$((20 + col * size / 3))+$y" "${line//%/%%}")
    y=$((y + 18))
    if ((y > size - 20)); then
      y=20
      col=$((col + 1))
      ((col < 3)) || break
    fi
  done < <(for _ in 1 2 3 4 5 6; do fold -w $((size / 30)) /usr/share/common-licenses/GPL-3; done | grep -v "^@")
  bars=()
  for i in $(seq 0 19); do
    bars+=(-fill "hsl($((i * 18)),70%,55%)" -draw "rectangle $((size / 10 + i * size / 25)),$((size * 9 / 10 - i * size / 60)) $((size / 10 + i * size / 25 + size / 40)),$((size * 9 / 10))")
  done
  convert -size "${size}x${size}" xc:white -font DejaVu-Sans -pointsize 15 -fill '#141414' "${args[@]}" "${bars[@]}" \
    -depth 8 "PNG24:$work/photo.png"
else
  convert -seed 7 -size 4000x2500 plasma:fractal -blur 0x2 -attenuate 0.4 +noise Gaussian -blur 0x0.6 -depth 8 \
    "$work/plasma.png"
  vips resize "$work/plasma.png" "$work/up.v" "$(echo "$size / 4000" | bc -l)" --vscale "$(echo "$size / 2500" | bc -l)"
  vips gaussnoise "$work/noise.v" "$size" "$size" --sigma 2
  vips add "$work/up.v" "$work/noise.v" "$work/sum.v"
  vips cast "$work/sum.v" "$work/photo.png[compression=1]" uchar
  rm -f "$work"/*.v
fi
echo "$kind: ${size}x${size}, $(stat -c %s "$work/photo.png") bytes"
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
