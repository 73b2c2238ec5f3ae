#!/bin/sh
# install_test.sh <build dir>
# Installs the built tree into a temporary prefix, checks that every file a
# desktop needs is where it looks for it, and starts both installed programs
# offscreen (each quits once its window has painted): Quillane must speak
# Chinese under a Simplified Chinese locale and English under C.
set -eu
build=$1
root=$(mktemp -d "${QL_TEST_TMP:-${TMPDIR:-/tmp}}/installXXXXXX")
trap 'rm -rf "$root"' EXIT
prefix=$root/prefix
fail() {
    echo "install_test: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$prefix" >"$root/install.log" || { cat "$root/install.log" >&2; fail "cmake --install failed"; }

for file in \
    bin/quillane bin/ombrevane libexec/quillane/ql-scanner-host \
    share/quillane/Tips.tip share/quillane/Tips_zh_CN.tip share/quillane/help/index.html \
    share/quillane/frame/gold.png \
    share/ombrevane/example.png share/ombrevane/help/help.htm \
    share/applications/quillane.desktop share/applications/ombrevane.desktop share/mime/packages/quillane.xml \
    share/icons/hicolor/48x48/apps/quillane.png share/icons/hicolor/256x256/apps/quillane.png \
    share/icons/hicolor/48x48/apps/ombrevane.png share/icons/hicolor/256x256/apps/ombrevane.png; do
    [ -s "$prefix/$file" ] || fail "missing $file"
done
for program in quillane ombrevane; do
    [ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"
    grep -q "^Exec=$program" "$prefix/share/applications/$program.desktop" || fail "$program.desktop does not start $program"
done
# Only programs belong in bin.
extra=$(find "$prefix/bin" -type f ! -name quillane ! -name ombrevane)
[ -z "$extra" ] || fail "not a program, yet in bin: $extra"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/quillane.desktop" "$prefix/share/applications/ombrevane.desktop" ||
        fail "desktop entries do not validate"
fi

# The install made the layout type known under the prefix: a desktop that
# looks there names a .qlx file's type.
[ -s "$prefix/share/mime/mime.cache" ] || fail "the MIME database under the prefix was not updated"
if command -v gio >/dev/null; then
    printf '\001\000\000\000layout' >"$root/Album.qlx"
    type=$(XDG_DATA_DIRS="$prefix/share" XDG_DATA_HOME="$root/nodata" gio info -a standard::content-type "$root/Album.qlx" |
        sed -n 's/^ *standard::content-type: //p')
    [ "$type" = application/x-quillane-layout ] || fail "gio names a .qlx file's type \"$type\""
fi

# The programs run from the prefix, with a home of their own.
export HOME="$root/home" XDG_CONFIG_HOME="$root/home/.config" XDG_DATA_HOME="$root/home/.local/share"
mkdir -p "$HOME"
unset LANGUAGE
# An unknown option is reported, after start-up, through the message boxes,
# which a start-up timing run sends to stderr: in the desktop's language.
start_quillane() {
    LANG=$1 LC_ALL=$1 timeout 60 "$prefix/bin/quillane" --quit-after-paint --no-such-option >"$root/out" 2>"$root/err" ||
        { cat "$root/err" >&2; fail "quillane under $1 did not start and quit"; }
}
start_quillane zh_CN.UTF-8
grep -q "无法使用该命令行" "$root/err" || { cat "$root/err" >&2; fail "quillane under zh_CN.UTF-8 is not in Chinese"; }
start_quillane C.UTF-8
grep -q "The command line cannot be used" "$root/err" || { cat "$root/err" >&2; fail "quillane under C.UTF-8 is not in English"; }

for lang in zh_CN.UTF-8 C.UTF-8; do
    LANG=$lang LC_ALL=$lang timeout 60 "$prefix/bin/ombrevane" --quit-after-paint >"$root/out" 2>"$root/err" ||
        { cat "$root/err" >&2; fail "ombrevane under $lang did not start and quit"; }
done
echo "install_test: installed and started both programs from $prefix"
