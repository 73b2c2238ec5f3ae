#!/usr/bin/env bash
# Checks the tracked C++ sources against .clang-format (clang-format 14, the
# version the style was tuned with; another version formats differently).
#   check-format.sh          list the files that differ and fail if any do
#   check-format.sh --fix    rewrite them in place
#   check-format.sh --staged check what is staged for the next commit (the
#                            index's copy of each added or changed file; the
#                            pre-commit hook `make hooks` installs runs this)
# Test data and fuzz corpora are not sources and are left alone. Both checks
# also refuse a GoogleTest assertion as the body of an unbraced if, which
# stops the GCC build (scripts/check-test-braces.py).
set -euo pipefail
cd "$(dirname "$0")/.."

fix=0
staged=0
case "${1:-}" in
  --fix) fix=1 ;;
  --staged) staged=1 ;;
  "") ;;
  *) echo "usage: check-format.sh [--fix | --staged]" >&2; exit 2 ;;
esac

tool=""
for candidate in clang-format-14 clang-format; do
  if command -v "$candidate" >/dev/null 2>&1 && "$candidate" --version | grep -q 'version 14\.'; then
    tool=$candidate
    break
  fi
done
if [ -z "$tool" ]; then
  echo "check-format: clang-format 14 is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi

sources=('*.cpp' '*.h' ':!:tests/data/**' ':!:tests/fuzz/corpus/**' ':!:tests/fuzz/findings/**')

if [ $staged -eq 1 ]; then
  mapfile -t files < <(git diff --cached --name-only --diff-filter=ACMR -- "${sources[@]}")
  bad=()
  for f in "${files[@]}"; do
    # The staged text, not the working copy: what the commit will hold.
    if ! git show ":$f" | "$tool" --dry-run --Werror --style=file --assume-filename="$f" >/dev/null 2>&1; then
      bad+=("$f")
    fi
  done
  if [ ${#bad[@]} -gt 0 ]; then
    printf 'not formatted: %s\n' "${bad[@]}" >&2
    echo "check-format: ${#bad[@]} staged files differ from .clang-format; 'make format' formats them, then stage them again" >&2
    exit 1
  fi
  [ ${#files[@]} -eq 0 ] || ./scripts/check-test-braces.py --staged "${files[@]}"
  exit 0
fi

mapfile -t files < <(git ls-files -- "${sources[@]}")
[ ${#files[@]} -gt 0 ] || exit 0

# clang-format takes the files in as few runs as the command line allows:
# each run costs a quarter of a CPU-second to start, which in runs of twenty
# files was three quarters of the check.
if [ $fix -eq 1 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 "$tool" -i --style=file
  exit 0
fi

# One line per file that differs; the full diagnostics come from running
# clang-format on that file, or `make format` to apply them.
bad=()
while IFS= read -r -d '' f; do
  bad+=("$f")
done < <(printf '%s\0' "${files[@]}" |
         xargs -0 "$tool" --dry-run --Werror --style=file 2>&1 >/dev/null |
         sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' |
         sort -u | tr '\n' '\0')
if [ ${#bad[@]} -gt 0 ]; then
  printf 'not formatted: %s\n' "${bad[@]}" >&2
  echo "check-format: ${#bad[@]} of ${#files[@]} files differ from .clang-format; 'make format' formats them" >&2
  exit 1
fi
./scripts/check-test-braces.py "${files[@]}"
echo "check-format: ${#files[@]} files formatted"
