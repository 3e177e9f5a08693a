#!/usr/bin/env bash
# Plays the real .exe under Wine in the X server: title, keys, frame pixels, the About box, closing.
# Usage: wine_e2e.sh EXE PREFIX WINE OUTDIR
set -euo pipefail
exe=$1 prefix=$2 wine=$3 out=$4
[ -n "${DISPLAY:-}" ] || { echo "no X display: skipped"; exit 77; }
mkdir -p "$out"
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=C.UTF-8

wm_pid="" game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# wait_for SECONDS DESCRIPTION COMMAND...: polls until the command succeeds.
wait_for() {
  local deadline=$((SECONDS + $1)) what=$2
  shift 2
  until "$@"; do
    [ $SECONDS -lt $deadline ] || fail "timed out waiting for $what"
    sleep 0.1
  done
}

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
# Without a window manager every window Wine hides stalls for two seconds.
if ! wm_running; then
  openbox >/dev/null 2>&1 &
  wm_pid=$!
  wait_for 20 "openbox" wm_running
fi

find_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }
has_window() { [ -n "$(find_window "$1")" ]; }
no_window() { [ -z "$(find_window "$1")" ]; }
title_of() { xdotool getwindowname "$1"; }
title_is() { [ "$(title_of "$1")" = "$2" ]; }

# The client area's top-left corner on the screen.
origin() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}'; }
# shot FILE ID: the client area, client coordinates = image coordinates.
shot() {
  local x y size
  read -r x y < <(origin "$2")
  size=$(xwininfo -id "$2" | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h}')
  import -window root -crop "$size+$x+$y" +repage "$1"
}
# framed FILE ID: the window as the player sees it, title bar included.
framed() {
  local x y w h l r t b
  read -r x y < <(origin "$2")
  read -r w h < <(xwininfo -id "$2" | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w, h}')
  read -r l r t b < <(xprop -id "$2" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  import -window root -crop "$((w + l + r))x$((h + t + b))+$((x - l))+$((y - t))" +repage "$1"
}
pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info:; }
pixel_is() { # FILE X Y HEX
  local got
  got=$(pixel "$1" "$2" "$3")
  [ "$got" = "$4" ] || { echo "pixel ($2,$3) is #$got, not #$4" >&2; return 1; }
}
# count FILE GEOMETRY HEX: how many pixels of that colour the region holds.
count() { convert "$1" -crop "$2" +repage txt:- | grep -c "#$3" || true; }
frame_shows() { shot "$out/frame.png" "$1" && [ "$(pixel "$out/frame.png" "$2" "$3")" = "$4" ]; }

# Its output goes to a file: Wine's helper processes would hold the test's pipe open.
"$wine" "$exe" </dev/null >"$out/game.log" 2>&1 &
game_pid=$!

wait_for 60 "the game window" has_window '^20 \[0/250\]$'
game=$(find_window '^20 \[0/250\]$')
read -r w h < <(xwininfo -id "$game" | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w, h}')
[ "$w" = 300 ] && [ "$h" = 55 ] || fail "client area is ${w}x$h, not 300x55"

# Position 0: the sky at the left is pure blue, the ground pink, the player black.
wait_for 10 "the first frame" frame_shows "$game" 10 2 0000FF
shot "$out/start.png" "$game"
pixel_is "$out/start.png" 150 52 FFC8C8 || fail "no pink ground"
[ "$(count "$out/start.png" 30x50+59+0 000000)" -gt 0 ] || fail "no black player pixel in x 59..88"
framed "$out/wine-game.png" "$game"

xdotool windowactivate --sync "$game"
xdotool key Right
wait_for 10 "the first step in the title" has_window '^[0-9]+ \[1/250\]$'
wait_for 5 "the frame after one step" frame_shows "$game" 95 2 0200FD
step_title=$(title_of "$game")

# A click anywhere opens the About box modally; the game ignores keys meanwhile.
xdotool mousemove --window "$game" 150 25 click 1
wait_for 20 "the About box" has_window '^About ぬべらぽ！$'
about=$(find_window '^About ぬべらぽ！$')
read -r w h < <(xwininfo -id "$about" | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w, h}')
[ "$w" = 263 ] && [ "$h" = 89 ] || fail "About client area is ${w}x$h, not 263x89"
xdotool windowactivate --sync "$about"
xdotool key Right
framed "$out/wine-about.png" "$about"
shot "$out/about.png" "$about"
# Label1's pink title text is drawn somewhere in its box (64,16) 119x24.
[ "$(count "$out/about.png" 119x24+64+16 FF0080)" -gt 0 ] || fail "no pink title text in Label1"
xdotool key Return
wait_for 20 "the About box to close" no_window '^About '
title_is "$game" "$step_title" || fail "a key pressed in the About box reached the game: $(title_of "$game")"

# Back in the game exactly as it was: keys move the player again.
xdotool windowactivate --sync "$game"
xdotool key Right
wait_for 10 "a step after the About box" has_window '^[0-9]+ \[2/250\]$'

# Closing the window ends the program cleanly.
xdotool key alt+F4
deadline=$((SECONDS + 20))
while kill -0 "$game_pid" 2>/dev/null; do
  [ $SECONDS -lt $deadline ] || fail "the program did not end after the window closed"
  sleep 0.1
done
set +e
wait "$game_pid"
rc=$?
set -e
game_pid=""
[ "$rc" = 0 ] || fail "exit code $rc"
echo "PASS"
