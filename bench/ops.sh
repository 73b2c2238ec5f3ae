#!/usr/bin/env bash
# Resample to 1024 wide and a 3 x 3 blur of a 4000 x 3000 picture: our code
# (bench_ops, in process) beside `vips resize` / `vips conv` and ImageMagick
# (command line, the picture in each tool's own uncompressed format so that
# decoding costs little). The peers' times include their start-up and I/O;
# the script also times `imgtool edit` on a BMP so both sides are seen as
# whole command lines.
# Usage: bench/ops.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
runs=${2:-3}
bench=$build/bench/bench_ops
imgtool=$build/tools/imgtool
for f in "$bench" "$imgtool"; do
  [ -x "$f" ] || { echo "no $f: build first" >&2; exit 1; }
done
for t in vips convert bc; do
  command -v $t >/dev/null || { echo "missing $t" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

convert -size 4000x3000 -seed 7 plasma:fractal -depth 8 -type TrueColor "BMP3:$work/in.bmp"
vips copy "$work/in.bmp" "$work/in.v"
convert "$work/in.bmp" "$work/in.mpc"
printf '3 3 9 0\n1 1 1\n1 1 1\n1 1 1\n' > "$work/blur.mat"

now() { date +%s.%N; }
# Best of $runs wall-clock runs of a command, in milliseconds.
best() {
  local b=""
  for _ in $(seq "$runs"); do
    local t0 t1 ms
    t0=$(now); "$@" >/dev/null 2>&1; t1=$(now)
    ms=$(echo "($t1 - $t0) * 1000" | bc -l)
    if [ -z "$b" ] || [ "$(echo "$ms < $b" | bc -l)" = 1 ]; then b=$ms; fi
  done
  printf '%.0f' "$b"
}

# Our operations in process (mean of Google Benchmark's repetitions).
json=$work/ops.json
"$bench" --benchmark_filter='BM_(Resample1024|Blur3x3|Rotate30|Median3|Octree)' \
  --benchmark_format=json --benchmark_out="$json" --benchmark_out_format=json >/dev/null
ms_of() { python3 -c "import json,sys; d=json.load(open('$json')); print('%.0f' % [b['real_time'] for b in d['benchmarks'] if b['name']=='$1'][0])"; }
ours_resample=$(ms_of BM_Resample1024)
ours_blur=$(ms_of BM_Blur3x3)

vips_resample=$(best vips resize "$work/in.v" "$work/r.v" 0.256)
vips_blur=$(best vips conv "$work/in.v" "$work/b.v" "$work/blur.mat" --precision integer)
im_resample=$(best convert "$work/in.mpc" -resize 1024x768 "$work/r.mpc")
im_blur=$(best convert "$work/in.mpc" -define convolve:scale=1/9 -morphology Convolve '3x3:1,1,1,1,1,1,1,1,1' "$work/b.mpc")
cli_blur=$(best "$imgtool" edit "$work/in.bmp" "$work/o.bmp" 16,1)
cli_copy=$(best "$imgtool" edit "$work/in.bmp" "$work/o.bmp")

echo "4000x3000 24-bit picture, best of $runs (ms):"
printf '  %-36s %6s\n' "resample to 1024x768 (ours)" "$ours_resample"
printf '  %-36s %6s\n' "vips resize 0.256" "$vips_resample"
printf '  %-36s %6s\n' "convert -resize 1024x768" "$im_resample"
printf '  %-36s %6s\n' "3x3 blur (ours)" "$ours_blur"
printf '  %-36s %6s\n' "vips conv 3x3 (integer)" "$vips_blur"
printf '  %-36s %6s\n' "convert -morphology Convolve 3x3" "$im_blur"
printf '  %-36s %6s\n' "imgtool edit BMP->BMP, blur" "$cli_blur"
printf '  %-36s %6s\n' "imgtool edit BMP->BMP, no edit" "$cli_copy"
for name in BM_Rotate30Bicubic BM_Rotate30Nearest BM_Median3 BM_OctreePalette256 BM_Octree256Edit; do
  printf '  %-36s %6s\n' "$name (ours)" "$(ms_of $name)"
done
ratio() { echo "scale=2; $1 / $2" | bc -l; }
echo "ratios (ours / peer):"
echo "  resample: vips $(ratio "$ours_resample" "$vips_resample"), ImageMagick $(ratio "$ours_resample" "$im_resample")"
echo "  blur:     vips $(ratio "$ours_blur" "$vips_blur"), ImageMagick $(ratio "$ours_blur" "$im_blur")"
