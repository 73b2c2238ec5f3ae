#!/usr/bin/env bash
# Installs every Debian 12 package the build, the tests and the benchmarks need.
# Idempotent: packages already present are skipped, and apt is not touched when
# nothing is missing.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev clang-format-14 lld
  # `make tidy` (clang-tidy 14, the compiler's own version)
  clang-tidy-14
  # Qt 6; what the run-time libraries only recommend (apt runs with
  # --no-install-recommends): the platform plugins that open windows, and
  # Qt's own translations of its standard dialogs for the Chinese interface
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  libgl-dev qt6-qpa-plugins qt6-translations-l10n
  # codecs; the metafile renderer draws with the Type 1 fonts of
  # fonts-urw-base35 and refuses every metafile without them
  zlib1g-dev libjpeg62-turbo-dev libpng-dev libtiff-dev libgif-dev libopenjp2-7-dev
  libwmf-dev libwmf-0.2-7 fonts-urw-base35 libjbig-dev
  # scanner, mail, print (the print queues' devices are asked of CUPS)
  libsane-dev libsane1 sane-utils xdg-utils libcups2-dev
  # the print tests read the PDF files they print back
  poppler-utils
  # fonts so "Arial" and "Times New Roman" resolve to metric-compatible faces,
  # and Chinese faces for the Chinese interface
  fonts-liberation2 fontconfig fonts-noto-cjk
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # end-to-end scenarios (tests/e2e): a private X display with a window
  # manager, the desktop accessibility bus and its Python binding, input and
  # screenshots
  xvfb openbox xdotool imagemagick x11-utils dbus at-spi2-core
  python3-pyatspi gir1.2-atspi-2.0
  # the install test: the MIME database that `make install` updates, and gio
  # to ask it a layout file's type
  shared-mime-info libglib2.0-bin
)

# One question to dpkg for the whole list: a dpkg-query per package cost
# more than everything else this script does when nothing is missing.
declare -A installed=()
while read -r name status; do
  if [ "$status" = 'install ok installed' ]; then installed[$name]=1; fi
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null || true)
missing=()
for p in "${PACKAGES[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "install-deps: these packages are missing and we are not root: ${missing[*]}" >&2
    exit 1
  fi
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
