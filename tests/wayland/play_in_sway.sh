#!/usr/bin/env bash
# The real program natively on Wayland, under sway: title after keys, pixels, the About box, closing.
set -euo pipefail
bin=$1 pointer=$2
here=$(dirname "$0")
source "$here/../x_helpers.sh"
source "$here/wayland_helpers.sh"
scratch_dir
start_sway "$here/sway.config"
start_pointer "$pointer"

# As on a Wayland desktop: no platform asked for, Qt picks Wayland from WAYLAND_DISPLAY.
start_game env -u QT_QPA_PLATFORM "$bin"
wait_for 15 "the main window in sway's tree" has_view '^20 \[0/250\]$' "$game_pid"
win=$(find_view '^20 \[0/250\]$' "$game_pid")
[ "$(view_field "$win" .shell)" = xdg_shell ] || fail "the window is not a native Wayland one: $(view "$win")"
[ "$(view_field "$win" '"\(.window_rect.width)x\(.window_rect.height)"')" = 300x55 ] ||
  fail "client area $(view_field "$win" .window_rect)"
echo "main window: con $win at $(view_client "$win")"

wait_for 15 "the first frame" view_shows "$win" 10 2 0000FF
[ "$(pixel "$out/frame.png" 150 52)" = FFC8C8 ] || fail "ground at (150,52) is $(pixel "$out/frame.png" 150 52)"
[ "$(count_colour "$out/frame.png" 30x50+59+0 000000)" -gt 0 ] || fail "no black player pixel in x 59..88"

wait_for 15 "the main window to have the keyboard" view_focused "$win"
keys Right
wait_for 15 "one step in the title" view_title_matches "$win" '^[0-9]+ \[1/250\]$'
wait_for 15 "the sky after one step" view_shows "$win" 95 2 0200FD
keys Right Right Right Left
wait_for 15 "three steps more and one back" view_title_matches "$win" '^[0-9]+ \[[23]/250\]$'
before=$(view_title "$win")
echo "after the keys: $before"

# Any button opens the box: left, right, the back side button; ＯＫ has the keyboard, so Return
# and Space press it, and Escape closes the box as in any dialog.
for case in "button3 space" "button1 Return" "button8 Escape"; do
  read -r button key <<<"$case"
  press_in "$win" 150 20 "$button"
  wait_for 15 "the About box after $button" has_view '^About ぬべらぽ！$' "$game_pid"
  about=$(find_view '^About ぬべらぽ！$' "$game_pid")
  wait_for 15 "the About box's pink title text" view_shows_colour "$about" 119x24+64+16 FF0080
  wait_for 15 "the About box to have the keyboard" view_focused "$about"
  keys Right  # the blocked game must not move
  keys "$key"
  wait_for 15 "$key to close the About box" no_view '^About' "$game_pid"
  [ "$(view_title "$win")" = "$before" ] || fail "the game moved while the About box was up: $(view_title "$win")"
  echo "About box: opened by $button, closed by $key"
done

wait_for 15 "the main window to have the keyboard again" view_focused "$win"
close_view "$win"
wait_for 15 "the program to end after the compositor closed its window" game_ended
rc=0
wait "$game_pid" || rc=$?
game_pid=""
[ "$rc" -eq 0 ] || fail "the program exited with $rc"
echo "closed by the compositor, exit 0"
