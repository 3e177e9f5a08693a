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
  qt6-wayland sway wtype grim weston jq
  fonts-noto-cjk fonts-droid-fallback fonts-dejavu-core locales
  emscripten chromium
  stress-ng
)
# Node and npm for the page tests: Debian's, unless a Node with its npm is already on PATH.
command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)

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
web_tests="$(cd "$(dirname "$0")/.." && pwd)/tests/web"
if [ ! -d "$web_tests/node_modules/playwright-core" ] ||
   [ "$web_tests/package-lock.json" -nt "$web_tests/node_modules/.package-lock.json" ]; then
  npm ci --prefix "$web_tests" --no-audit --no-fund
fi
