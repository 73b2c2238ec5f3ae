#!/usr/bin/env bash
# Times the batch export loop against ImageMagick and vips on the same job:
# 24 generated 4000x3000 JPEG photos (q90), text watermarks (our run: three
# texts, see bench_batch_driver; the peers: one with outline and shadow) and a
# PNG logo at 50 % transparency, fitted into 1024x1024, written as JPEG q85.
# Our one-worker and all-cores runs must write the same bytes; the script
# says so when they do not.
#
#   bench/batch.sh [build-dir]      (default: build)
#   DRIVER=path/to/bench_batch_driver bench/batch.sh    another build of the driver
#   COUNT=n bench/batch.sh                              n photos instead of 24
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
COUNT=${COUNT:-24}
if [ -z "${DRIVER:-}" ]; then
  cmake --build "$BUILD" --target bench_batch_driver >/dev/null
  DRIVER="$BUILD/bench/bench_batch_driver"
fi
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/in" "$WORK/ours1" "$WORK/oursN" "$WORK/im" "$WORK/vips"

echo "generating $COUNT photos 4000x3000 ..."
"$DRIVER" generate "$WORK/in" "$COUNT" 4000 3000
"$DRIVER" logo "$WORK/logo.png"

now() { date +%s.%N; }
elapsed() { echo "$2 - $1" | bc -l | xargs printf '%.2f'; }

t0=$(now); "$DRIVER" run "$WORK/in" "$WORK/ours1" "$WORK/logo.png" 1 >/dev/null; t1=$(now)
ours1=$(elapsed "$t0" "$t1")
t0=$(now); "$DRIVER" run "$WORK/in" "$WORK/oursN" "$WORK/logo.png" 0 >/dev/null; t1=$(now)
oursN=$(elapsed "$t0" "$t1")
same="yes"
for f in "$WORK"/ours1/*; do cmp -s "$f" "$WORK/oursN/$(basename "$f")" || same="NO: $(basename "$f") differs"; done

TEXT="Ombrevane sample"
FONT=$(fc-match -f '%{file}' 'Liberation Sans' 2>/dev/null || true)
imagemagick() {
  for f in "$WORK"/in/*.jpg; do
    convert "$f" \
      \( "$WORK/logo.png" -alpha set -channel A -evaluate multiply 0.5 +channel \) \
      -gravity southeast -geometry +40+40 -composite \
      \( -size 1400x200 xc:none -font "$FONT" -pointsize 120 -fill 'rgba(0,0,0,0.4)' \
         -gravity west -annotate +2+2 "$TEXT" -blur 0x2 \
         -fill 'rgba(255,255,255,0.9)' -stroke 'rgba(0,0,0,0.25)' -strokewidth 2 -annotate +0+0 "$TEXT" \) \
      -gravity northwest -geometry +60+60 -composite \
      -resize 1024x1024 -quality 85 "$WORK/$1/$(basename "$f")"
  done
}
t0=$(now); MAGICK_THREAD_LIMIT=1 imagemagick im; t1=$(now)
im1=$(elapsed "$t0" "$t1")
t0=$(now); imagemagick im; t1=$(now)
imN=$(elapsed "$t0" "$t1")

# vips: the text is rendered once, then composited onto every photo.
vips text "$WORK/text.v" "<span foreground=\"white\">$TEXT</span>" --font "Liberation Sans 90" --rgba >/dev/null 2>&1 \
  || vips text "$WORK/text.v" "$TEXT" --font "Liberation Sans 90"
vips_run() {
  for f in "$WORK"/in/*.jpg; do
    b=$(basename "$f" .jpg)
    vips composite2 "$f" "$WORK/logo.png" "$WORK/a.v" over --x 3560 --y 2760
    vips composite2 "$WORK/a.v" "$WORK/text.v" "$WORK/b.v" over --x 60 --y 60
    vips resize "$WORK/b.v" "$WORK/vips/$b.jpg[Q=85]" 0.256
  done
}
t0=$(now); VIPS_CONCURRENCY=1 vips_run; t1=$(now)
vips1=$(elapsed "$t0" "$t1")
# vips on every core: one photo per core at a time (each vips process also
# runs its own threads).
vips_one() {
  b=$(basename "$1" .jpg)
  vips composite2 "$1" "$WORK/logo.png" "$WORK/$b.a.v" over --x 3560 --y 2760
  vips composite2 "$WORK/$b.a.v" "$WORK/text.v" "$WORK/$b.b.v" over --x 60 --y 60
  vips resize "$WORK/$b.b.v" "$WORK/vips/$b.jpg[Q=85]" 0.256
  rm -f "$WORK/$b.a.v" "$WORK/$b.b.v"
}
export -f vips_one
export WORK
t0=$(now); find "$WORK/in" -name '*.jpg' -print0 | xargs -0 -n 1 -P "$(nproc)" bash -c 'vips_one "$1"' _; t1=$(now)
vipsN=$(elapsed "$t0" "$t1")

echo "ours, 1 worker:            $ours1 s"
echo "ours, all cores ($(nproc)):      $oursN s"
echo "ImageMagick, 1 thread:     $im1 s"
echo "ImageMagick, all threads:  $imN s"
echo "vips, 1 thread:            $vips1 s"
echo "vips, all cores ($(nproc)):      $vipsN s"
echo "1 worker and all cores wrote the same bytes: $same"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "ratio ours(1 worker)/ImageMagick(1 thread): $(echo "$ours1 / $im1" | bc -l | xargs printf '%.3f')"
echo "ratio ours(1 worker)/vips(1 thread): $(echo "$ours1 / $vips1" | bc -l | xargs printf '%.3f')"
echo "ratio ours(all cores)/vips(all cores): $(echo "$oursN / $vipsN" | bc -l | xargs printf '%.3f')"
echo "speed-up of ours on all cores: $(echo "$ours1 / $oursN" | bc -l | xargs printf '%.2f')x"
