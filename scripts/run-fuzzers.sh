#!/usr/bin/env bash
# Runs every fuzz target of a QL_FUZZ build for a bounded time each, starting
# from the seed corpus in tests/fuzz/corpus/<target> when there is one.
# Usage: run-fuzzers.sh BUILD_DIR SECONDS
set -euo pipefail
build=${1:?build dir}
seconds=${2:-20}
root=$(cd "$(dirname "$0")/.." && pwd)
found=0
while IFS= read -r fuzzer; do
  [ -x "$fuzzer" ] || continue
  found=1
  name=$(basename "$fuzzer")
  work="$build/fuzz-corpus/$name"
  mkdir -p "$work"
  seeds=()
  [ -d "$root/tests/fuzz/corpus/$name" ] && seeds+=("$root/tests/fuzz/corpus/$name")
  echo "== $name (${seconds}s)"
  "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
            -artifact_prefix="$build/" "$work" "${seeds[@]}" 2>&1 | tail -n 12
  [ "${PIPESTATUS[0]}" -eq 0 ] || { echo "fuzzer $name failed" >&2; exit 1; }
done < <(find "$build/tests/fuzz" -type f -name "fuzz_*" -perm -u+x 2>/dev/null | sort)
[ $found -eq 1 ] || echo "no fuzz targets built"
