#!/bin/bash
# Times reading a large picture from disk: `imgtool convert` of a
# 12-megapixel JPEG to PPM, RUNS times per tool. With several imgtool
# builds (before and after a change) the runs take turns, so that load on
# a shared machine falls on all of them alike; best and median wall time.
#   bench/imgread.sh RUNS IMGTOOL [IMGTOOL...]
#   bench/imgread.sh 30 build/tools/imgtool
# Makes the photo with ImageMagick (make bench installs it).
set -euo pipefail
runs=${1:-20}
shift || true
[[ $# -gt 0 ]] || set -- build/tools/imgtool
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
convert -size 4000x3000 plasma:fractal -quality 90 "$work/photo.jpg"
python3 - "$runs" "$work" "$@" <<'PY'
import statistics, subprocess, sys, time
runs, work, tools = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
args = lambda tool: [tool, "convert", f"{work}/photo.jpg", f"{work}/out.ppm"]
for tool in tools:
    subprocess.run(args(tool), check=True)  # warm the page cache and the loader
walls = {tool: [] for tool in tools}
for _ in range(runs):
    for tool in tools:
        t = time.perf_counter()
        subprocess.run(args(tool), check=True)
        walls[tool].append(time.perf_counter() - t)
for tool in tools:
    w = walls[tool]
    print(f"{tool}: best {min(w) * 1000:.1f} ms, median {statistics.median(w) * 1000:.1f} ms ({runs} runs)")
PY
