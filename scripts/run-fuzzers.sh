#!/usr/bin/env bash
# Runs the fuzz targets of a QL_FUZZ build (the list and the number of runs
# of each come from tests/fuzz/CMakeLists.txt, through BUILD/fuzzers.tsv).
#
#   run-fuzzers.sh fixed BUILD [JOBS]
#       What `make test` runs: every target replays its whole corpus
#       tests/fuzz/corpus/<name>/ and then tries the number of new inputs
#       tests/fuzz/CMakeLists.txt gives it, with -seed=1, so one commit
#       always gives the same answer. JOBS targets run side by side
#       (default: the number of cores).
#   run-fuzzers.sh time BUILD SECONDS [JOBS]
#       Longer runs with a random seed for SECONDS each; what they find is
#       kept in BUILD/fuzz-corpus/<name>/ between runs.
#   run-fuzzers.sh merge BUILD
#       Adds to tests/fuzz/corpus/<name>/ the inputs of BUILD/fuzz-corpus/
#       that reach code the corpus does not (libFuzzer -merge=1), so the
#       replay test and the fixed runs start from them.
#
# Every run has the memory limits -rss_limit_mb=512 -malloc_limit_mb=512 and
# -timeout=10. When a target fails, its input is saved as
# BUILD/fuzz-artifacts/<name>-crash-<sha1> (or leak-, timeout-, oom-); add it
# to the corpus under a name that says what it shows, e.g.
#   cp BUILD/fuzz-artifacts/fuzz_image_tga-crash-1a2b... \
#      tests/fuzz/corpus/fuzz_image_tga/rle-run-past-the-last-row
# then fix the reader: the replay test (test_fuzz_replay) runs that file in
# every build from then on.
set -euo pipefail

mode=${1:?usage: run-fuzzers.sh fixed|time|merge BUILD [SECONDS] [JOBS]}
build=${2:?build dir}
root=$(cd "$(dirname "$0")/.." && pwd)
case $mode in
  fixed) seconds=0; jobs=${3:-$(nproc)} ;;
  time)  seconds=${3:?seconds}; jobs=${4:-$(nproc)} ;;
  merge) jobs=1 ;;
  *) echo "run-fuzzers.sh: unknown mode $mode" >&2; exit 2 ;;
esac
manifest="$build/fuzzers.tsv"
if [ ! -s "$manifest" ]; then
  echo "run-fuzzers.sh: $manifest is missing: configure $build with -DQL_FUZZ=ON and build it" >&2
  exit 1
fi
limits=(-rss_limit_mb=512 -malloc_limit_mb=512 -timeout=10)
# The same seed gives the same runs only when nothing else varies: libFuzzer
# rereads its output folder every second unless told not to (-reload=0), and
# addresses (so pointer-keyed orders) and Qt's hash seed change from process
# to process unless fixed here. That makes repeated runs alike; a few
# targets (the smaller image formats, the layout reader) can still take
# other turns late in a run, and programs built at another path may too.
fixed_env=(env QT_HASH_SEED=0)
if setarch -R true 2>/dev/null; then
  fixed_env+=(setarch -R)
elif [ "$mode" = fixed ]; then
  echo "run-fuzzers.sh: cannot turn off address randomisation here; runs may vary" >&2
fi
artifacts="$build/fuzz-artifacts"
logs="$build/fuzz-logs"
mkdir -p "$artifacts" "$logs"

# run_one NAME RUNS BINARY: one target; its log goes to $logs/NAME.log.
run_one() {
  local name=$1 new_inputs=$2 bin=$3
  local seeds="$root/tests/fuzz/corpus/$name"
  local log="$logs/$name.log"
  mkdir -p "$seeds"
  case $mode in
    fixed)
      # New inputs go to a fresh folder, never into the tree's corpus. The
      # program sees the same relative paths wherever the tree and the
      # build are, as their lengths shift what the heap holds.
      local work="$build/fuzz-fixed/$name"
      rm -rf "$work" && mkdir -p "$work/out" "$work/artifacts"
      ln -s "$seeds" "$work/seeds"
      ln -s "$(realpath "$bin")" "$work/fuzzer"
      # libFuzzer counts the corpus replay among its runs.
      local runs=$(( $(find "$seeds" -type f | wc -l) + new_inputs ))
      local status=0
      (cd "$work" && "${fixed_env[@]}" ./fuzzer -seed=1 -runs="$runs" -reload=0 "${limits[@]}" \
         -print_final_stats=1 -artifact_prefix=artifacts/ out seeds) >"$log" 2>&1 || status=$?
      for f in "$work"/artifacts/*; do [ -e "$f" ] && mv "$f" "$artifacts/$name-$(basename "$f")"; done
      return $status ;;
    time)
      local out="$build/fuzz-corpus/$name"
      mkdir -p "$out"
      "$bin" -max_total_time="$seconds" "${limits[@]}" -print_final_stats=1 \
             -artifact_prefix="$artifacts/$name-" "$out" "$seeds" >"$log" 2>&1 ;;
    merge)
      local found="$build/fuzz-corpus/$name"
      [ -d "$found" ] || return 0
      local before
      before=$(find "$seeds" -type f | wc -l)
      "$bin" -merge=1 "${limits[@]}" "$seeds" "$found" >"$log" 2>&1
      echo "== $name: $(( $(find "$seeds" -type f | wc -l) - before )) new corpus files" ;;
  esac
}

# report NAME STATUS: a line per target, the log's end when it failed.
report() {
  local name=$1 status=$2 log="$logs/$1.log"
  local execs time
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  time=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -n 1)
  if [ "$status" -eq 0 ]; then
    echo "== $name: ok (${execs:-?} inputs, ${time:-?} s)"
  else
    echo "== $name: FAILED (exit $status); the end of $log:" >&2
    tail -n 40 "$log" >&2
    echo "   Add the input it saved in $artifacts/ to tests/fuzz/corpus/$name/ (see the top of this script)." >&2
  fi
}

declare -A running=()   # pid -> target name
failed=0
wait_one() {
  local pid status=0
  wait -n -p pid "${!running[@]}" || status=$?
  report "${running[$pid]}" "$status"
  unset "running[$pid]"
  [ "$status" -eq 0 ] || failed=1
}

while IFS=$'\t' read -r name new_inputs bin; do
  [ -n "$name" ] || continue
  if [ ! -x "$bin" ]; then
    echo "run-fuzzers.sh: $bin is not built" >&2
    failed=1
    continue
  fi
  if [ "$mode" = merge ]; then
    run_one "$name" "$new_inputs" "$bin" || failed=1
    continue
  fi
  run_one "$name" "$new_inputs" "$bin" &
  running[$!]=$name
  while [ ${#running[@]} -ge "$jobs" ]; do wait_one; done
done <"$manifest"
while [ ${#running[@]} -gt 0 ]; do wait_one; done
exit $failed
