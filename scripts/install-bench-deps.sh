#!/usr/bin/env bash
# Peer tools the benchmark scripts time our programs against. Not needed to build or test.
set -euo pipefail
PACKAGES=(libvips-tools imagemagick libjpeg-turbo-progs hyperfine time bc)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
