#!/bin/bash
# Times reading a large JPEG from disk: imgtool converting a 12-megapixel
# JPEG to PPM, RUNS times (best and mean wall time, user+system CPU).
#   bench/imgread.sh [IMGTOOL] [RUNS]
# Makes the photo with ImageMagick (make bench installs it) when missing.
set -euo pipefail
tool=${1:-build/tools/imgtool}
runs=${2:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
convert -size 4000x3000 plasma:fractal -quality 90 "$work/photo.jpg"
"$tool" convert "$work/photo.jpg" "$work/out.ppm" # warm the cache
python3 - "$tool" "$runs" "$work" <<'PY'
import os, resource, subprocess, sys, time
tool, runs, work = sys.argv[1], int(sys.argv[2]), sys.argv[3]
walls = []
for _ in range(runs):
    t = time.perf_counter()
    subprocess.run([tool, "convert", f"{work}/photo.jpg", f"{work}/out.ppm"], check=True)
    walls.append(time.perf_counter() - t)
ru = resource.getrusage(resource.RUSAGE_CHILDREN)
print(f"{tool}: best {min(walls)*1000:.1f} ms, mean {sum(walls)/runs*1000:.1f} ms, "
      f"cpu {(ru.ru_utime + ru.ru_stime)/ (runs + 1) * 1000:.1f} ms per run")
PY
