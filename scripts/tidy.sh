#!/usr/bin/env bash
# clang-tidy 14 (.clang-tidy) over .cpp files of the tree, in the file-by-file
# build build-tidy/ (the normal build's compile_commands.json names unity
# batches). Any finding fails the run.
#   tidy.sh --all         every .cpp file of that build, and every header of
#                         the tree they include (the .clang-tidy header filter)
#   tidy.sh --base REF    the .cpp files changed since the branch left REF,
#                         committed or not, and the changed headers they include
#   tidy.sh --staged      the .cpp files staged for the next commit and the
#                         staged headers they include (the pre-commit hook
#                         `make hooks` installs runs this). clang-tidy reads the
#                         working copy, so a file staged in part is checked as
#                         it stands on disk.
# Options: -j N parallel clang-tidy runs (default: half the processors);
# TIDY_BUILD names the build folder (default build-tidy), CMAKE_FLAGS is
# passed to its first configuration. Only the build's generated sources
# (moc/uic) are made, by running each target's code generator itself: its
# build target would first build every library the target links. Files the
# build does not compile (the benchmarks, test data) are not checked.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=""
base=""
jobs=$(n=$(nproc); echo $((n > 1 ? n / 2 : 1)))
while [ $# -gt 0 ]; do
  case "$1" in
    --all) mode=all ;;
    --staged) mode=staged ;;
    --base) mode=base; base="${2:?--base needs a reference}"; shift ;;
    -j) jobs="${2:?-j needs a number}"; shift ;;
    *) echo "usage: tidy.sh --all | --staged | --base REF [-j N]" >&2; exit 2 ;;
  esac
  shift
done
[ -n "$mode" ] || { echo "usage: tidy.sh --all | --staged | --base REF [-j N]" >&2; exit 2; }

build=${TIDY_BUILD:-build-tidy}
if ! command -v clang-tidy-14 >/dev/null 2>&1; then
  echo "tidy: clang-tidy-14 is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi

sources=('*.cpp' ':!:tests/data/**' ':!:tests/fuzz/corpus/**' ':!:tests/fuzz/findings/**')
case $mode in
  all)
    mapfile -t candidates < <(git ls-files -- "${sources[@]}")
    headers=() ;;
  base)
    fork=$(git merge-base HEAD "$base")
    mapfile -t candidates < <(git diff --name-only --diff-filter=ACMR "$fork" -- "${sources[@]}"
                              git ls-files --others --exclude-standard -- "${sources[@]}")
    mapfile -t headers < <(git diff --name-only --diff-filter=ACMR "$fork" -- '*.h'
                           git ls-files --others --exclude-standard -- '*.h') ;;
  staged)
    mapfile -t candidates < <(git diff --cached --name-only --diff-filter=ACMR -- "${sources[@]}")
    mapfile -t headers < <(git diff --cached --name-only --diff-filter=ACMR -- '*.h') ;;
esac
[ ${#candidates[@]} -gt 0 ] || { echo "tidy: no .cpp file to check"; exit 0; }

if [ ! -f "$build/build.ninja" ]; then
  echo "tidy: configuring $build (once)"
  # shellcheck disable=SC2086 # CMAKE_FLAGS is a list of options
  cmake --preset tidy -B "$build" ${CMAKE_FLAGS:-} >/dev/null
fi

# A changed CMakeLists.txt or cmake/ file changes the compile commands:
# ninja first runs cmake again for its own build file when one has.
ninja -C "$build" build.ninja >/dev/null

files=()
for f in "${candidates[@]}"; do
  grep -qF "/$f\"" "$build/compile_commands.json" && files+=("$f")
done
[ ${#files[@]} -gt 0 ] || { echo "tidy: no .cpp file to check is compiled by $build"; exit 0; }

# The generated sources the files include; each generator redoes only what
# changed.
(cd "$build" && for t in $(ninja -t targets all | sed -n 's/^\(.*_autogen\/timestamp\): CUSTOM_COMMAND$/\1/p'); do
  ninja -t commands -s "$t"
done) | xargs -d '\n' -P "$jobs" -I{} sh -c '{}' >/dev/null

filter=()
if [ "$mode" != all ]; then
  # Findings in a header are shown only when the header is among those
  # checked; the tree's other headers have their turn in --all.
  pattern=$(printf '%s\n' "${headers[@]}" | sed '/^$/d; s/\./\\./g' | paste -sd '|')
  filter=(--header-filter="/(${pattern:-no changed header})\$")
fi

echo "tidy: ${#files[@]} files"
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
printf '%s\n' "${files[@]}" |
  nice xargs -d '\n' -P "$jobs" -n 1 clang-tidy-14 -p "$build" --quiet --warnings-as-errors='*' "${filter[@]}" \
  2> >(grep -v 'warnings\? generated\.$' >&2) | tee "$out" || status=$?
if [ $status -ne 0 ]; then
  # A header's finding is repeated for every file that includes it.
  echo "tidy: findings (each once):" >&2
  grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' "$out" | sed "s#^$PWD/##" | sort -u >&2 || true
  exit 1
fi
