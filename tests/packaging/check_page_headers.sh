#!/usr/bin/env bash
# The page under the example headers for a static host (packaging/web/_headers): built here with
# emscripten, served with exactly those headers, opened in headless Chromium. The game must reach
# its first frame with no policy error. The same page under the headers less 'wasm-unsafe-eval'
# must fail, which shows that the check sees a refused page.
# Usage: check_page_headers.sh SOURCE-DIR SCRATCH
set -euo pipefail
source_dir=$1 scratch=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "skipped: $*"; exit 77; }

command -v emcmake >/dev/null || skip "emscripten is not installed (scripts/setup.sh test installs it)"
[ -x /usr/bin/chromium ] || skip "Chromium is not installed (scripts/setup.sh test installs it)"
rm -rf "$scratch"
mkdir -p "$scratch"
# Debian's emscripten finds its own Node modules there.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
cmake -S "$source_dir" -B "$scratch/build" -G Ninja --toolchain "$source_dir/cmake/emscripten.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DNUBERAPO_TESTS=OFF >"$scratch/build.log" 2>&1 &&
  cmake --build "$scratch/build" >>"$scratch/build.log" 2>&1 ||
  { tail -n 30 "$scratch/build.log"; fail "the page did not build"; }
page=$scratch/build/page
[ -f "$page/index.html" ] && [ -f "$page/sw.js" ] || fail "the build made no page in $page"

server="" browser=""
trap 'kill $server $browser 2>/dev/null || true' EXIT

# open HEADERS-FILE NAME: serves the page with those headers, loads it, and leaves NAME.dom (the
# page as the browser ended with it), NAME.reports (what the policy refused) and NAME.png.
open_page() {
  local headers=$1 name=$2 port
  python3 "$(dirname "$0")/serve_with_headers.py" "$page" "$headers" "$scratch/$name.reports" \
    >"$scratch/$name.port" 2>"$scratch/$name.server" &
  server=$!
  for _ in $(seq 100); do
    port=$(head -n1 "$scratch/$name.port" 2>/dev/null || true)
    [ -n "$port" ] && break
    kill -0 "$server" 2>/dev/null || fail "the server did not start: $(cat "$scratch/$name.server")"
    sleep 0.05
  done
  [ -n "$port" ] || fail "the server named no port"
  # Virtual time: the browser runs the page until it is idle or 10 s of page time have passed.
  for what in dom png; do
    local out=(--dump-dom)
    [ "$what" = png ] && out=(--screenshot="$scratch/$name.png")
    timeout 90 /usr/bin/chromium --headless=new --no-sandbox --disable-gpu --no-first-run \
      --user-data-dir="$scratch/$name-$what-profile" \
      --window-size=800,600 --virtual-time-budget=10000 "${out[@]}" "http://127.0.0.1:$port/" \
      >"$scratch/$name.$what-out" 2>"$scratch/$name.$what-log" &
    browser=$!
    wait "$browser" || fail "Chromium failed on the page: $(tail -n 5 "$scratch/$name.$what-log")"
    browser=""
  done
  mv "$scratch/$name.dom-out" "$scratch/$name.dom"
  kill "$server"
  wait "$server" 2>/dev/null || true
  server=""
}

# What went wrong with the page, or nothing when it played.
faults() {
  local name=$1
  head -n 3 "$scratch/$name.reports"
  grep -o '<p id="message" role="alert">[^<]*' "$scratch/$name.dom" || true
  grep -q '<span class="caption" id="caption-1">20 \[0/250\]</span>' "$scratch/$name.dom" ||
    echo "the game's window never had its caption"
  # The first frame: the sky fills most of the 300 x 55 frame, the stick figure is black on it.
  local sky black
  sky=$(convert "$scratch/$name.png" -fill black +opaque '#0000FF' -fill white -opaque '#0000FF' \
          -format '%[fx:int(mean*w*h+0.5)]' info:)
  black=$(convert "$scratch/$name.png" -fill white +opaque '#000000' -fill black -opaque '#000000' -negate \
            -format '%[fx:int(mean*w*h+0.5)]' info:)
  [ "$sky" -ge $((300 * 40)) ] && [ "$black" -ge 100 ] || echo "no frame drawn ($sky sky pixels, $black black)"
}

open_page "$source_dir/packaging/web/_headers" shipped
found=$(faults shipped)
[ -z "$found" ] || fail "the page under the shipped headers: $found"

sed "s/ 'wasm-unsafe-eval'//" "$source_dir/packaging/web/_headers" >"$scratch/without-wasm"
cmp -s "$scratch/without-wasm" "$source_dir/packaging/web/_headers" && fail "the shipped headers do not allow 'wasm-unsafe-eval'"
open_page "$scratch/without-wasm" refused
[ -n "$(faults refused)" ] || fail "the page played under a policy without 'wasm-unsafe-eval': the check sees nothing"
echo "the page played under the shipped headers"
