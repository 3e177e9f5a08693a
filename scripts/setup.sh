#!/usr/bin/env bash
# Installs every Debian/Ubuntu package the build and the tests need, only when one is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-ipafont-gothic
  xvfb xauth xdotool x11-utils imagemagick openbox
  mingw-w64 wine wine64 googletest
  clang libclang-rt-14-dev
  desktop-file-utils appstream dpkg-dev file unzip libx11-dev
  libxtst-dev libxdamage-dev strace
  fonts-noto-cjk fonts-droid-fallback fonts-dejavu-core locales
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
# With recommends, as the tested machines were set up: Wine and Qt rely on some of them.
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
