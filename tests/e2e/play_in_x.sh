#!/usr/bin/env bash
# The real program in an X server: title, keys through the server, pixels on screen, the About box, closing.
set -euo pipefail
bin=$1
if [ -z "${DISPLAY:-}" ] || ! command -v xdotool >/dev/null; then
  echo "skipped: needs DISPLAY and xdotool"
  exit 77
fi
export LANG=C.UTF-8  # or the window names xdotool matches come back as "???"

work=$(mktemp -d)
game=""
wm=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -s "$work/stderr" ] && sed 's/^/  program: /' "$work/stderr" >&2
  exit 1
}
# wait_for WHAT COMMAND...: retries COMMAND until it succeeds, for at most 15 seconds.
wait_for() {
  local what=$1
  shift
  local deadline=$((SECONDS + 15))
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -ge "$deadline" ] && fail "timed out waiting for $what"
    sleep 0.05
  done
}
has_wm() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
find_window() { xdotool search --all --onlyvisible --pid "$game" --name "$1" 2>/dev/null | head -n1; }
window_found() { [ -n "$(find_window "$1")" ]; }
title_is() { [[ "$(xdotool getwindowname "$win" 2>/dev/null)" =~ $1 ]]; }
shoot() { import -window "$1" "$work/shot.png"; }
pixel() { convert "$work/shot.png" -format "%[hex:u.p{$1,$2}]" info: | cut -c1-6; }
# pixel_is WINDOW X Y RRGGBB: a fresh screenshot of the window has that colour there.
pixel_is() { shoot "$1" && [ "$(pixel "$2" "$3")" = "$4" ]; }
# count_colour X Y W H RRGGBB: pixels of that colour in the region of the last screenshot.
count_colour() { convert "$work/shot.png" -crop "$3x$4+$1+$2" +repage txt:- | grep -ci "#$5" || true; }

is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
about_open() { xdotool search --all --onlyvisible --pid "$game" --name '^About' 2>/dev/null | grep -q .; }
return_closes() {
  about_open || return 0
  xdotool key --window "$1" Return
  sleep 0.2
  ! about_open
}
pink_title() { shoot "$1" && [ "$(count_colour 64 16 119 24 FF0080)" -gt 0 ]; }

# Closing the window the way a player does needs a window manager: bring one if the display has none.
if ! has_wm; then
  command -v openbox >/dev/null || fail "no window manager on $DISPLAY and openbox is not installed"
  openbox >/dev/null 2>&1 &
  wm=$!
  wait_for "the window manager" has_wm
fi

"$bin" 2>"$work/stderr" &
game=$!
wait_for "the main window" window_found '^20 \[0/250\]$'
win=$(find_window '^20 \[0/250\]$')
echo "main window $win"

# Row 2 is sky only: no sprite reaches it.
wait_for "the first frame" pixel_is "$win" 10 2 0000FF
[ "$(pixel 150 52)" = FFC8C8 ] || fail "ground at (150,52) is $(pixel 150 52)"
[ "$(count_colour 59 0 30 50 000000)" -gt 0 ] || fail "no black player pixel in x 59..88"

xdotool key --window "$win" Right
wait_for "one step in the title" title_is '^[0-9]+ \[1/250\]$'
wait_for "the sky after one step" pixel_is "$win" 95 2 0200FD
[ "$(pixel 10 2)" = 0000FF ] || fail "after one step (10,2) is $(pixel 10 2)"
echo "one step: $(xdotool getwindowname "$win")"

# A held key: a flood of presses, through mounds and whatever else the course holds.
xdotool key --window "$win" --delay 2 $(printf 'Right %.0s' $(seq 60))
wait_for "the title to leave position 1" bash -c "! xdotool getwindowname $win | grep -q '\[1/250\]'"
kill -0 "$game" 2>/dev/null || fail "the program ended during the key flood"
title_is '^[0-9]+ \[[0-9]+/250\]$' || fail "odd title after the flood: $(xdotool getwindowname "$win")"
before=$(xdotool getwindowname "$win")
echo "after the flood: $before"

xdotool mousemove --window "$win" 150 20 click 3
wait_for "the About box" window_found '^About ぬべらぽ！$'
about=$(find_window '^About ぬべらぽ！$')
wait_for "the About box's pink title text" pink_title "$about"
wait_for "the About box to be active" is_active "$about"
xdotool key --window "$win" Right  # the blocked game must not move
# Return presses the default OK button. Qt hands a key to the window it believes has the focus,
# and learns of the new focus a moment after the window manager does, so repeat until it lands.
wait_for "Return to close the About box" return_closes "$about"
[ "$(xdotool getwindowname "$win")" = "$before" ] || fail "the game moved while the About box was up"

xdotool windowactivate "$win"
wait_for "the main window to be active" is_active "$win"
xdotool key alt+F4
wait_for "the program to end" bash -c "! kill -0 $game"
rc=0
wait "$game" || rc=$?
game=""
[ "$rc" -eq 0 ] || fail "the program exited with $rc"
echo "closed, exit 0"
