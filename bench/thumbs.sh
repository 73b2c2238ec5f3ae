#!/usr/bin/env bash
# Thumbnails of 4000 x 3000 JPEGs (85 x 80, as the browser makes them) with
# `imgtool thumb` (one process per file, as a loader would call a decoder)
# beside vipsthumbnail (all files in one process) and ImageMagick; then a
# full decode + encode beside djpeg | cjpeg.
# Usage: bench/thumbs.sh [BUILD_DIR] [COUNT]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
count=${2:-20}
imgtool=$build/tools/imgtool
[ -x "$imgtool" ] || { echo "no $imgtool: build first" >&2; exit 1; }
for t in vipsthumbnail convert djpeg cjpeg; do
  command -v $t >/dev/null || { echo "missing $t: run scripts/install-bench-deps.sh" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in" "$work/ours" "$work/vips" "$work/im" "$work/full"

# Photo-like inputs: plasma noise differs per file, quality 90.
for i in $(seq -w 1 "$count"); do
  convert -size 4000x3000 -seed "$i" plasma:fractal -quality 90 "$work/in/p$i.jpg"
done

now() { date +%s.%N; }
secs() { echo "$2 - $1" | bc; }

t0=$(now)
for f in "$work"/in/*.jpg; do
  "$imgtool" thumb "$f" "$work/ours/$(basename "$f" .jpg).png" 85 80
done
t1=$(now)
vipsthumbnail "$work"/in/*.jpg --size 85x80 -o "$work/vips/%s.png"
t2=$(now)
for f in "$work"/in/*.jpg; do
  convert "$f" -thumbnail 85x80 "$work/im/$(basename "$f" .jpg).png"
done
t3=$(now)
ours=$(secs "$t0" "$t1"); vips=$(secs "$t1" "$t2"); im=$(secs "$t2" "$t3")
echo "thumbnails of $count x 4000x3000 JPEG to 85x80:"
printf '  imgtool thumb        %6.2f s\n' "$ours"
printf '  vipsthumbnail        %6.2f s\n' "$vips"
printf '  convert -thumbnail   %6.2f s\n' "$im"
printf '  ratio ours/vips      %6.2f (target <= 1.0)\n' "$(echo "$ours / $vips" | bc -l)"
"$imgtool" info "$work/ours/p$(seq -w 1 "$count" | head -1).png"

# Full decode + encode (quality 90), same files, one process per file each.
t0=$(now)
for f in "$work"/in/*.jpg; do "$imgtool" convert "$f" "$work/full/o.jpg" --quality 90; done
t1=$(now)
for f in "$work"/in/*.jpg; do djpeg "$f" | cjpeg -quality 90 > "$work/full/d.jpg"; done
t2=$(now)
ours=$(secs "$t0" "$t1"); peer=$(secs "$t1" "$t2")
echo "decode + encode of $count x 4000x3000 JPEG, quality 90:"
printf '  imgtool convert      %6.2f s\n' "$ours"
printf '  djpeg | cjpeg        %6.2f s\n' "$peer"
printf '  ratio ours/peer      %6.2f (target <= 1.3)\n' "$(echo "$ours / $peer" | bc -l)"
