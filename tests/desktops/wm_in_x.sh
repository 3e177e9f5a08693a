#!/usr/bin/env bash
# Either desktop build under an X window manager (i3, xfwm4, fluxbox, icewm, openbox): the outer frame
# centred, the fixed size kept against full-screen and resize requests (a spare area forced on it
# shows the form's colour), the About box a dialog on top, active and off the taskbar, closed by Return
# and by the manager's Alt+F4, exit 0 on the manager's close.
# Usage: wm_in_x.sh WM PROGRAM  or  wm_in_x.sh WM --wine EXE PREFIX WINE
set -euo pipefail
wm=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../windows/x_helpers.sh"
source "$here/window_managers.sh"
skip_without_display xdotool xprop wmctrl
scratch_dir
if [ "$1" = --wine ]; then
  # (A session from before this manager would centre the game on the work area it found then.)
  wine_session "$3" "$4"
  set -- "$4" "$2"
fi
start_wm "$wm"

# outer ID: the window's frame on the screen, "X Y W H", as the window manager reports it.
outer() {
  local x y w h l r t b
  if [ "$wm" = i3 ]; then  # i3 reports no frame extents; its tree has the floating frame
    i3-msg -t get_tree | jq -r --argjson w "$1" \
      '.. | objects | select(.type? == "floating_con" and any(.nodes[]?; .window == $w)) | .rect | "\(.x) \(.y) \(.width) \(.height)"'
    return
  fi
  has_frame "$1" || return 1
  read -r x y < <(origin "$1")
  IFS=x read -r w h < <(client_size "$1")
  read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}
# i3 frames a window without saying so in _NET_FRAME_EXTENTS: it is managed once its tree has it.
[ "$wm" = i3 ] && has_frame() { [ -n "$(outer "$1")" ]; }
# The area windows are placed in: the work area, or the screen where the manager reports none.
work_area() {
  xprop -root _NET_WORKAREA 2>/dev/null | grep -q '= ' &&
    { xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g' | awk '{print $1, $2, $3, $4}'; return; }
  xwininfo -root | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print 0, 0, w, h}'
}
# centred ID: the outer frame centred in the work area, within a pixel. The .exe centres the frame
# Windows' own metrics give it, which Wine's managed windows only approximate (xfwm4's title bar is
# a few pixels taller): within three pixels there.
slack=2
[ -n "${WINEPREFIX:-}" ] && slack=6
centred() {
  local x y w h wx wy ww wh
  read -r x y w h < <(outer "$1") && [ -n "$h" ] || return 1
  read -r wx wy ww wh < <(work_area)
  echo "frame ${w}x$h+$x+$y in ${ww}x$wh+$wx+$wy" >"$out/frame.txt"
  local dx=$((2 * x + w - 2 * wx - ww)) dy=$((2 * y + h - 2 * wy - wh))
  [ "${dx#-}" -le "$slack" ] && [ "${dy#-}" -le "$slack" ]
}
on_screen() {
  local x y w h sw sh
  read -r x y w h < <(outer "$1") && [ -n "$h" ] || return 1
  read -r _ _ sw sh < <(work_area)
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$sw" ] && [ $((y + h)) -le "$sh" ]
}
state_has() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q "$2"; }
last_outer=""
# back ID: the frame within two pixels of where it was (a manager may round its way back).
back() {
  local x y w h x0 y0 w0 h0
  read -r x y w h < <(outer "$1") && read -r x0 y0 w0 h0 <<<"$last_outer" || return 1
  local dx=$((x - x0)) dy=$((y - y0))
  [ "$w" = "$w0" ] && [ "$h" = "$h0" ] && [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ]
}
fixed() { [ "$(client_size "$1")" = 300x55 ] && not state_has "$1" FULLSCREEN && on_screen "$1" && back "$1"; }
moved_or_grown() { state_has "$1" FULLSCREEN || [ "$(client_size "$1")" != 300x55 ] || [ "$(outer "$1")" != "$last_outer" ]; }

start_game "$@"
await_window win 60 "the main window" '^20 \[0/250\]$'
# window_id ID|root PROPERTY: the window a property names, in decimal.
window_id() {
  local where=(-id "$1")
  [ "$1" = root ] && where=(-root)
  printf '%d' "$(xprop "${where[@]}" "$2" 2>/dev/null | sed -n 's/.*window id # \([^,]*\).*/\1/p')"
}
active_is() { [ "$(window_id root _NET_ACTIVE_WINDOW 2>/dev/null)" = "$1" ]; }
# (icewm asks Wine to take the focus at the time of its last event, which the X server ignores: the
# .exe starts inactive there, left to the player's click; see docs/windows.md.)
if [ "$wm" = icewm ] && [ -n "${WINEPREFIX:-}" ]; then
  wait_for 10 "the window manager to manage window $win" has_frame "$win"
else
  # Started, the game is active without being asked, and takes the keys.
  wait_for 10 "the game to start active (the active window is $(window_id root _NET_ACTIVE_WINDOW))" active_is "$win"
  activate "$win"
fi
told_frame() { echo "  last seen: $(cat "$out/frame.txt" 2>/dev/null)"; }
# (i3 tells a client nothing of its frame: it centres what it floats itself, and the Qt build
# leaves it so; under Wine it puts its frame where the client was asked, which the .exe sees.)
on_timeout=told_frame wait_for 15 "the main window's frame centred" centred "$win"
echo "main window: $(cat "$out/frame.txt")"
wait_for 15 "the first frame" frame_shows "$win" 10 2 0000FF

# A taskbar's full-screen toggle: refused by the program itself, which takes the full screen off
# again, and the window back where it was, whole. Nothing here takes it off: a window the manager
# keeps full-screen stays so.
last_outer=$(outer "$win")
wmctrl -i -r "$win" -b add,fullscreen
# The manager may grow it for a moment, or the program refuse at once: neither need be seen.
wait_for_reaction() { moved_or_grown "$win" && return 0; [ "$(($(date +%s%N) - since))" -gt 2000000000 ]; }
since=$(date +%s%N) wait_for 10 "the window manager to take the full-screen request" wait_for_reaction
wait_for 10 "the window $(client_size "$win") at $(outer "$win") ($(xprop -id "$win" _NET_WM_STATE)) to refuse the full screen, 300x55 at $last_outer" fixed "$win"
xsend -w "$win" handled
fixed "$win" || fail "after a full-screen toggle the window is $(client_size "$win") at $(outer "$win"), not 300x55 at $last_outer"
echo "full screen refused: $(client_size "$win") at $(outer "$win")"

# A resize from outside: refused, or, where the manager forces it, the frame at the top-left and
# every spare pixel the form's colour.
xdotool windowsize "$win" 500 150
xsend -w "$win" handled
# looks_right: the frame at the top-left, and one colour, not black, in the rest.
looks_right() {
  local w h spare
  shot "$out/big.png" "$win" || return 1
  IFS=x read -r w h < <(client_size "$win")
  [ "$(pixel "$out/big.png" 10 2)" = 0000FF ] && [ "$(pixel "$out/big.png" 150 52)" = FFC8C8 ] || return 1
  [ "$w" -gt 300 ] || [ "$h" -gt 55 ] || return 0
  spare=$(convert "$out/big.png" -fill '#123456' -draw 'rectangle 0,0 299,54' -fill '#123456' -opaque '#123456' \
    -format '%c' histogram:info: | grep -v -i '#123456' | sed 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/' | sort -u)
  echo "spare area of ${w}x$h: $spare" >"$out/spare.txt"
  [ "$(wc -l <<<"$spare")" = 1 ] && [ "$spare" != 000000 ]
}
told_spare() { echo "  last seen: $(cat "$out/spare.txt" 2>/dev/null)"; }
on_timeout=told_spare wait_for 10 "the frame at the top-left and the form's colour around it" looks_right
echo "resize from outside: $(client_size "$win") $(cat "$out/spare.txt" 2>/dev/null)"

# The About box: transient for the main window, above it, active, off the taskbar, centred.
click "$win" 150 20 1
await_window about 30 "the About box" '^About ぬべらぽ！$'
[ "$(window_id "$about" WM_TRANSIENT_FOR)" = "$win" ] || fail "the About box is not transient for the main window"
above() {
  local list
  list=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,/ /g')
  local i=0 at_main="" at_about="" id
  for id in $list; do
    [ "$((id))" = "$win" ] && at_main=$i
    [ "$((id))" = "$about" ] && at_about=$i
    i=$((i + 1))
  done
  [ -n "$at_main" ] && [ -n "$at_about" ] && [ "$at_about" -gt "$at_main" ]
}
wait_for 10 "the About box above the main window" above
# A dialog of the main window's: a manager focuses it and lets it off the taskbar as one (openbox
# focuses no normal window kept off the taskbar). The first type listed is the one a manager takes.
[ "$(xprop -id "$about" _NET_WM_WINDOW_TYPE | sed 's/.*= //; s/,.*//')" = _NET_WM_WINDOW_TYPE_DIALOG ] ||
  fail "the About box is not typed a dialog: $(xprop -id "$about" _NET_WM_WINDOW_TYPE)"
wait_for 10 "the About box to be the active window (it is $(window_id root _NET_ACTIVE_WINDOW))" active_is "$about"
wait_for 10 "the About box to stay off the taskbar" state_has "$about" _NET_WM_STATE_SKIP_TASKBAR
on_timeout=told_frame wait_for 15 "the About box's frame centred" centred "$about"
echo "About box: above, active, off the taskbar, $(cat "$out/frame.txt")"
activate "$about"
press "$about" Return
wait_for 15 "Return to close the About box" no_window '^About '

# Alt+F4, which the manager takes, closes the box it made active on its own, and only the box.
# (Not the .exe under icewm: its focus request for the second box may carry the time of an event
# from before the first one closed, which the X server ignores; see docs/windows.md.)
if [ "$wm" != icewm ] || [ -z "${WINEPREFIX:-}" ]; then
  click "$win" 150 20 1
  await_window about 30 "the About box again" '^About ぬべらぽ！$'
  wait_for 10 "the About box to be active again (it is $(window_id root _NET_ACTIVE_WINDOW))" active_is "$about"
  xsend -w "$about" focused key:Alt_L+F4
  wait_for 15 "Alt+F4 to close the About box" no_window '^About '
  has_window '^[0-9]+ \[[0-9]+/250\]$' || fail "Alt+F4 in the About box closed the game"
  echo "About box: closed by Return, and by $wm's Alt+F4"
fi

# The window manager's close (its close button, a taskbar's) ends the program with 0.
wmctrl -i -c "$win"
expect_clean_exit 20
echo "closed by $wm, exit 0"
