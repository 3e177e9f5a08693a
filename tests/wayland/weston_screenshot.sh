#!/usr/bin/env bash
# The real program under weston, where Qt draws the title bar itself: the frame, and above it a
# title bar with the icon and the caption. Leaves the screenshot in OUTDIR/wayland-weston.png.
# Usage: weston_screenshot.sh PROGRAM OUTDIR
set -euo pipefail
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../x_helpers.sh"
scratch_dir
mkdir -p "$2"

command -v weston >/dev/null || { echo "skipped: weston is not installed (scripts/setup.sh installs it)"; exit 77; }
command -v weston-screenshooter >/dev/null || fail "weston-screenshooter is not installed"
mkdir -m 700 "$out/runtime"
export XDG_RUNTIME_DIR="$out/runtime"
# --debug: weston lets only debug sessions take screenshots.
launch_weston() {
  rm -f "$XDG_RUNTIME_DIR"/nuberapo-test*  # a first try's, if it died
  env -u DISPLAY -u WAYLAND_DISPLAY weston --backend=headless-backend.so --use-pixman --width=640 --height=360 \
    --socket=nuberapo-test --config="$here/weston.ini" --idle-time=0 --debug >"$out/weston.log" 2>&1 &
  outside_pid=$!
}
weston_up() { [ -S "$XDG_RUNTIME_DIR/nuberapo-test" ]; }
at_exit '[ -n "$outside_pid" ] && end_tree "$outside_pid"'
start_outside weston 15 launch_weston weston_up
export WAYLAND_DISPLAY=nuberapo-test

# screenshot FILE: the whole output, as weston shows it.
screenshot() {
  rm -f "$out"/wayland-screenshot-*.png
  (cd "$out" && weston-screenshooter) >/dev/null 2>&1 || return 1
  mv "$out"/wayland-screenshot-*.png "$1"
}
# The pink ground, rows 52 to 54 inside the frame's black edge, is the only pink on the screen.
ground_box() { convert "$1" -fill black +opaque '#FFC8C8' -format '%@' info: 2>/dev/null; }
shows_game() { screenshot "$out/shot.png" && [[ "$(ground_box "$out/shot.png")" == 298x3+* ]]; }

start_game env -u QT_QPA_PLATFORM -u DISPLAY "$bin"
wait_for 20 "the game's frame on weston's screen" shows_game
IFS='x+' read -r _ _ gx gy <<<"$(ground_box "$out/shot.png")"
x=$((gx - 1)) y=$((gy - 52)) w=300
echo "client area at ($x, $y)"
cp "$out/shot.png" "$2/wayland-weston.png"
pixel_is "$out/shot.png" $((x + 10)) $((y + 2)) 0000FF || fail "no blue sky above the ground"

# Qt's title bar: 30 pixels above the client area, not the desktop; the icon's yellow face at its
# left; the caption's text in the middle.
bar="$((w))x24+$x+$((y - 27))"
[ "$y" -ge 30 ] || fail "no room for a title bar above the client area at y $y"
[ "$(count_colour "$out/shot.png" "$bar" 336699)" -eq 0 ] || fail "the title bar shows the desktop through it"
[ "$(convert "$out/shot.png" -crop "40x24+$x+$((y - 27))" +repage -format '%k' info:)" -gt 4 ] ||
  fail "no icon at the left of the title bar"
[ "$(convert "$out/shot.png" -crop "120x24+$((x + 90))+$((y - 27))" +repage -format '%k' info:)" -gt 2 ] ||
  fail "no caption text in the title bar"
echo "title bar with icon and caption drawn by Qt; screenshot in $2/wayland-weston.png"
