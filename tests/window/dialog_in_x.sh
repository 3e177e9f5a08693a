#!/usr/bin/env bash
# Either desktop build in an X server under a window manager: both windows' outer frames centred,
# the About box transient for the main window, opened by side buttons, closed by Space, Escape, Return.
# Usage: dialog_in_x.sh PROGRAM  or  dialog_in_x.sh --wine EXE PREFIX WINE
set -euo pipefail
here=$(dirname "$0")
source "$here/../x_helpers.sh"
skip_without_display xdotool xprop
scratch_dir
wine=""
if [ "$1" = --wine ]; then
  wine=$4
  export WINEPREFIX=$3 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  set -- "$wine" "$2"
fi
ensure_window_manager 20

# The work area the window manager offers: X Y W H.
work_area() { xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g' | awk '{print $1, $2, $3, $4}'; }
# frame_centred ID: the window's outer frame, title bar and borders included, centred within a pixel.
frame_centred() {
  local x y w h l r t b wx wy ww wh
  has_frame "$1" || return 1
  read -r x y < <(origin "$1")
  IFS=x read -r w h < <(client_size "$1")
  read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  read -r wx wy ww wh < <(work_area)
  # In half pixels: twice the frame's centre against twice the work area's.
  local dx=$((2 * (x - l) + w + l + r - 2 * wx - ww)) dy=$((2 * (y - t) + h + t + b - 2 * wy - wh))
  echo "frame $((w + l + r))x$((h + t + b))+$((x - l))+$((y - t)) in work area ${ww}x$wh+$wx+$wy" >"$out/frame.txt"
  [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ]
}
# What the last frame_centred saw, for a timeout's message (a window that never got a frame says so).
told_frame() { echo "  last seen: $(cat "$out/frame.txt" 2>/dev/null || echo "no _NET_FRAME_EXTENTS on the window")"; }
window_id() { printf '%d' "$(xprop -id "$1" "$2" | sed -n 's/.*window id # //p')"; }
window_type() { xprop -id "$1" _NET_WM_WINDOW_TYPE | sed 's/.*= //'; }
# closes_on KEY: the key to the About box closes it; repeated, as the program learns of its focus
# a moment after the window manager does.
closes_on() {
  has_window '^About' || return 0
  xdotool key "$1"
  sleep 0.2
  no_window '^About'
}

start_game "$@"
wait_for 60 "the main window" has_window '^20 \[0/250\]$'
win=$(find_window '^20 \[0/250\]$')
on_timeout=told_frame wait_for 15 "the main window's outer frame centred" frame_centred "$win"
echo "main window: $(cat "$out/frame.txt")"
if xprop -id "$win" WM_TRANSIENT_FOR | grep -q 'window id'; then fail "the main window is transient for another window"; fi

# Mouse buttons 8 and 9 are the side buttons (back, forward).
for case in "8 Right space" "9 Right Escape" "3 Tab Return"; do
  read -r button wander key <<<"$case"
  activate "$win"
  xdotool mousemove --window "$win" 150 20 click "$button"
  wait_for 30 "the About box after button $button" has_window '^About ぬべらぽ！$'
  about=$(find_window '^About ぬべらぽ！$')
  [ "$(window_id "$about" WM_TRANSIENT_FOR)" = "$win" ] ||
    fail "the About box is transient for $(window_id "$about" WM_TRANSIENT_FOR), not the main window $win"
  [ -n "$wine" ] || [[ "$(window_type "$about")" == *_NET_WM_WINDOW_TYPE_DIALOG* ]] ||
    fail "the About box's window type is $(window_type "$about")"
  rm -f "$out/frame.txt"
  on_timeout=told_frame wait_for 15 "the About box's outer frame centred" frame_centred "$about"
  activate "$about"
  xdotool key "$wander"  # the focus stays on ＯＫ, the only control that takes it
  wait_for 15 "$key to close the About box (opened by button $button)" closes_on "$key"
  echo "About box: opened by button $button, $wander kept the focus, closed by $key"
done
echo "About box: $(cat "$out/frame.txt")"

activate "$win"
close_and_expect_clean_exit 20
echo "closed, exit 0"
