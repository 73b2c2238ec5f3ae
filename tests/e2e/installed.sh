#!/bin/sh
# installed.sh PROGRAM [ARGS...]
# Installs the build tree ($QL_BUILD_DIR) into a fresh prefix and runs the
# program of that name from the prefix's bin/, as a user who ran `make
# install` does. Addresses it opens in a browser are recorded, one a line,
# in $HOME/browser.log (a stand-in for xdg-open and $BROWSER); the prefix is
# written to $HOME/prefix.
set -eu
# Beside the rest of the scenario's files, in its own home.
root=$HOME/installed
mkdir -p "$root"
prefix=$root/prefix
cmake --install "${QL_BUILD_DIR:?}" --prefix "$prefix" >"$root/install.log" 2>&1 ||
    { cat "$root/install.log" >&2; exit 1; }
printf '%s\n' "$prefix" >"$HOME/prefix"
mkdir -p "$root/fakebin"
cat >"$root/fakebin/xdg-open" <<'SCRIPT'
#!/bin/sh
printf '%s\n' "$1" >>"$HOME/browser.log"
SCRIPT
chmod +x "$root/fakebin/xdg-open"
export PATH="$root/fakebin:$PATH" BROWSER="$root/fakebin/xdg-open"
program=$(basename "$1")
shift
exec "$prefix/bin/$program" "$@"
