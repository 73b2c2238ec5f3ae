#!/usr/bin/env bash
# Ombrevane's folder tree while the folder it shows changes ten times a
# second: the share of a core the tree's process takes (the writer's own
# time left out), offscreen.
#
#   bench/foldertree.sh [BUILD_DIR] [SECONDS] [FILES]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target bench_foldertree >/dev/null
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/bench/bench_foldertree" "${2:-5}" "${3:-500}"
