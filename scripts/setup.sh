#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages one use needs, only those that are missing:
#   scripts/setup.sh play   building and running the Qt game
#   scripts/setup.sh web    building the browser version and serving it
#   scripts/setup.sh test   everything the whole test suite needs (the default)
set -euo pipefail
use=${1:-test}

# Building and running the Qt game.
play_packages=(
  build-essential
  cmake
  ninja-build
  pkg-config
  qt6-base-dev
  qt6-base-private-dev
  qt6-wayland
  libwayland-dev
  libxcb1-dev
  nlohmann-json3-dev
  zlib1g-dev
  fonts-ipafont-gothic
)

# Building the page and serving it (python3 serves it). The build first makes the form compiler
# for this machine itself, with its own C++ compiler (build-essential), as it runs at build time.
web_packages=(
  build-essential
  cmake
  ninja-build
  nlohmann-json3-dev
  emscripten
  python3
  zlib1g-dev
)

# Everything else the tests use, one a line.
test_packages=(
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  xvfb
  xauth
  xdotool
  x11-utils
  imagemagick
  openbox
  mingw-w64
  wine
  wine64
  googletest
  clang
  libclang-rt-14-dev
  desktop-file-utils
  appstream
  dpkg-dev
  file
  unzip
  libx11-dev
  libxtst-dev
  libxdamage-dev
  strace
  sway
  wtype
  grim
  weston
  jq
  fonts-noto-cjk
  fonts-droid-fallback
  fonts-dejavu-core
  locales
  chromium
  stress-ng
  lintian
  debhelper
  python3-pefile
  man-db
  libglib2.0-bin
  mutter
  dbus
  kwin-wayland
  xfwm4
  i3
  fluxbox
  icewm
  wmctrl
  firefox-esr
  webkit2gtk-driver
)

case "$use" in
  play) packages=("${play_packages[@]}") ;;
  web) packages=("${web_packages[@]}") ;;
  test) packages=("${play_packages[@]}" "${web_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: scripts/setup.sh [play|web|test]" >&2; exit 2 ;;
esac
# Node and npm for the page tests: Debian's, unless a Node with its npm is already on PATH.
[ "$use" = test ] && ! command -v npm >/dev/null 2>&1 && packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  # With recommends, as the tested machines were set up: Wine and Qt rely on some of them.
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi

# The page tests' npm packages, exactly as their lockfile pins them.
if [ "$use" = test ]; then
  web_tests="$(cd "$(dirname "$0")/.." && pwd)/tests/web"
  if [ ! -d "$web_tests/node_modules/playwright-core" ] ||
     [ "$web_tests/package-lock.json" -nt "$web_tests/node_modules/.package-lock.json" ]; then
    npm ci --prefix "$web_tests" --no-audit --no-fund
  fi
fi
