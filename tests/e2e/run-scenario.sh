#!/usr/bin/env bash
# Runs one end-to-end scenario (see CMakeLists.txt): skips with 77 when the
# machine lacks what a private X display and the accessibility bus need.
#
#   run-scenario.sh SCRIPT.py PROGRAM [ARGS...]
set -u
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb openbox xdotool xdpyinfo dbus-run-session import; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "skipped: at-spi2-core is not installed"; exit 77; }
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "skipped: python3-pyatspi is not installed"; exit 77; }
# Screenshots a scenario takes land beside the build's test output.
export A11Y_SHOTS=${A11Y_SHOTS:-${QL_BUILD_DIR:-/tmp}/e2e-shots}
mkdir -p "$A11Y_SHOTS"
exec "$here/a11y-run.sh" "$@"
