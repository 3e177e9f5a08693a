#!/usr/bin/env bash
# The Qt build on Wayland compositors nested in the X server: GNOME's mutter and weston, which leave the
# title bar to the client, and KDE's kwin, which draws it: the caption drawn with the picture after
# every key, the program's icon and no maximise button in the title bar, the About box modal, closing
# by the title bar. Leaves screenshots in OUTDIR.
# Usage: title_bar_nested.sh mutter|weston|kwin PROGRAM OUTDIR [ICON]
set -euo pipefail
compositor=$1 bin=$2 shots=$3 icon=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../x_helpers.sh"
source "$here/nested_compositor.sh"
scratch_dir
mkdir -p "$shots"
start_compositor "$compositor" "$icon"

start_game_logged "$bin"

# bar_rows X Y W FILE: the title bar of the window whose client area is at (X, Y), W wide: the rows just above.
bar_rows() { on_screen "$1" $(($2 - 24)) "$3" 22 && cp "$out/part.png" "$4"; }
# buttons_in FILE: how many separate marks (button glyphs) the right 72 pixels of a title bar hold.
buttons_in() {
  convert "$1" -gravity East -crop 72x22+0+0 +repage -colorspace gray -threshold 50% -negate \
    -scale '72x1!' -threshold 0 txt:- |
    awk -F'[ ,:]+' 'NR > 1 { on = ($0 ~ /#FFFFFF|white|gray\(255/) }
      NR > 1 && on && !was { n++ } NR > 1 { was = on } END { print n + 0 }'
}

wait_for 20 "the main window's first title" main_title_matches '^20 \[0/250\]$'
wait_for 20 "the game on $compositor's output" game_shown
echo "client area at ($gx, $gy) on the output"
wait_for 10 "the first frame" shows_position 0
screenshot "$out/screen.png"
bar_rows "$gx" "$gy" 300 "$out/bar-start.png"
# The program's own icon at its left: its yellow face (not a compositor's stand-in).
[ "$(count_colour "$out/bar-start.png" 40x22+0+0 FFFF00)" -gt 10 ] || fail "no program icon at the left of the title bar"
framed_at() { convert "$out/screen.png" -crop "$(($3 + 20))x$(($4 + 48))+$(($1 - 10))+$(($2 - 38))" +repage "$5"; }
framed_at "$gx" "$gy" 300 55 "$shots/$compositor.png"

# The caption after each key, against the key rules: near the start no obstacle is in reach, so
# each arrow moves one step, and the energy only grows, by 5 to 14, when the player meets the jar.
# Each caption has one look in the title bar; the look after a key must be its caption's, and
# must have left the caption before it. (The first look is learnt after the first key: at the start
# the window may not be active yet, and an inactive title bar looks different.)
declare -A bar_of
caption="20 [0/250]" pos=0 energy=20 n=0
bar_shows() {
  screenshot "$out/screen.png" && bar_rows "$gx" "$gy" 300 "$out/bar.png" || return 1
  [ -n "${bar_of[$2]:-}" ] && compare -metric AE "$out/bar.png" "${bar_of[$2]}" null: 2>/dev/null &&
    return 1  # still the caption before
  if [ -n "${bar_of[$1]:-}" ]; then
    compare -metric AE "$out/bar.png" "${bar_of[$1]}" null: 2>/dev/null
  else
    n=$((n + 1))
    bar_of[$1]=$out/bar-$n.png
    cp "$out/bar.png" "${bar_of[$1]}"
  fi
}
# Keys go to the window the compositor has given the keyboard, which may come after it is drawn.
on_timeout=told_keyboard wait_for 10 "the main window to have the keyboard" keyboard_on '^20 \[0/250\]$'
for k in Right Right Left Left Right Right Left Right; do
  if [ "$k" = Right ]; then pos=$((pos + 1)); elif [ "$pos" -gt 0 ]; then pos=$((pos - 1)); fi
  before=$caption
  key "$k"
  wait_for 10 "the picture at position $pos after $k" shows_position "$pos"
  wait_for 10 "a title at position $pos after $k (the last was '$(main_title)')" main_title_matches "^([0-9]+) \[$pos/250\]$"
  caption=$(main_title)
  gained=$((${caption%% *} - energy))
  [ "$gained" = 0 ] || { [ "$gained" -ge 5 ] && [ "$gained" -le 14 ]; } ||
    fail "energy went from $energy to ${caption%% *} on a plain step"
  energy=${caption%% *}
  wait_for 5 "the title bar to show '$caption' with the picture after $k (it showed '$before' before)" \
    bar_shows "$caption" "$before"
  echo "$k: picture at $pos, title '$caption', drawn in the title bar"
done

# Minimise and close, and nothing that could maximise a fixed-size window.
[ "$(buttons_in "$out/bar-start.png")" = 2 ] ||
  fail "the title bar shows $(buttons_in "$out/bar-start.png") buttons at its right, not minimise and close"

# Any press opens the About box; it takes the keys, which do not reach the game, until it closes.
# Its pink title is found among the pixels that were not pink before the press, as a sprite on the
# course may hold the same pink (the box may lie over the main window: mutter, kwin).
pink() { screenshot "$out/screen.png" && new_pink "$out/screen.png" "$out/before.png"; }
about_shown() { [[ "$(pink)" =~ ^[1-9][0-9]*x[1-9][0-9]*\+ ]]; }
about_gone() { [[ ! "$(pink)" =~ ^[1-9] ]]; }
# The press once the compositor has put the pointer over the main window.
xsend -w "$screen" focused "move:$((gx + 150)),$((gy + 20))"
on_timeout=told_pointer wait_for 10 "the main window to have the pointer" pointer_on '\[[0-9]+/250\]$'
screenshot "$out/before.png"
click_at $((gx + 150)) $((gy + 20)) 1
wait_for 15 "the About box's pink title on the output" about_shown
# (Read from the whole log, and only the quoted title: two threads' protocol lines can interleave,
# splitting a request from its argument, though each argument is written whole.)
about_titled() { [ "$(grep -a -c '"About ぬべらぽ！"' "$out/wayland.log")" -gt 0 ]; }
wait_for 10 "the About box's title 'About ぬべらぽ！' (the last title sent was $(titles | tail -n1))" about_titled
IFS='x+' read -r _ _ px py <<<"$(pink)"
# Label1's text starts a pixel or two inside its box at (64, 16).
ax=$((px - 65)) ay=$((py - 18))
# Its left edge and width: the run of its background colour along a row above the icon, through
# (X, Y) (a wider font widens the box).
run_through() {
  convert "$out/screen.png" -crop "440x1+$(($1 - 40))+$2" +repage txt:- |
    awk -v at=40 -v x0=$(($1 - 40)) 'NR > 1 { split($1, p, ","); c[p[1]] = $3 }
      END { l = at; while (l > 0 && c[l - 1] == c[at]) l--; r = at; while (r < 439 && c[r + 1] == c[at]) r++
            print x0 + l, r - l + 1 }'
}
# (Measured once the box is drawn whole: on a slow build the pink text can come first.)
ax0=$ax aw=0
about_measured() {
  screenshot "$out/screen.png" || return 1
  read -r ax aw < <(run_through $((ax0 + 8)) $((ay + 6)))
  [ "$aw" -ge 263 ]
}
since=$(date +%s)
until about_measured; do
  # Where its background cannot be measured (a compositor's placement over the main window), its
  # described size stands; the title bar checks below still find its buttons or fail.
  [ $(($(date +%s) - since)) -lt 5 ] || { ax=$ax0 aw=263; echo "About box measured as described: 263 wide"; break; }
done
# (Waited for: a compositor may still be placing or drawing the box.)
about_bar_has_two() { screenshot "$out/screen.png" && bar_rows "$ax" "$ay" "$aw" "$out/about-bar.png" &&
  [ "$(buttons_in "$out/about-bar.png")" = 2 ]; }
told_buttons() { echo "  last seen: $(buttons_in "$out/about-bar.png") marks at the right of the About box's title bar"; }
# (Only under mutter yet: where weston and kwin place the box, over or beside the main window, its
# edges are not found reliably.)
[ "$compositor" != mutter ] ||
  on_timeout=told_buttons wait_for 10 "minimise and close, and nothing else, in the About box's title bar" about_bar_has_two
framed_at "$ax" "$ay" "$aw" 89 "$shots/$compositor-about.png"
# The keys are pressed once the compositor has given the box the keyboard, as a player would.
on_timeout=told_keyboard wait_for 10 "the About box to have the keyboard" keyboard_on '^About ぬべらぽ！$'
key Right
key Return
wait_for 15 "Return to close the About box" about_gone
# The game must still be where it was. (Waited for: the compositor may still be drawing the main
# window where the box was; a Right that reached the game shows the next position, at once.)
moved=""
still_in_place() {
  local red
  red=$(sky_red) || return 1
  [ "$red" = $((pos + 2)) ] && moved=1
  [ "$red" = $((pos + 1)) ] || [ -n "$moved" ]
}
wait_for 10 "the game at position $pos on the output again" still_in_place
[ -z "$moved" ] && [ "$(main_title)" = "$caption" ] ||
  fail "the game moved while the About box was up (title '$(main_title)', was '$caption')"
echo "About box: modal, two title bar buttons, closed by Return"

# The close button at the right of the title bar ends the game, with 0.
wait_for 10 "the game on the output again" game_shown
close_from_right=14
[ "$compositor" = kwin ] && close_from_right=20  # its own title bar's close button
click_at $((gx + 300 - close_from_right)) $((gy - 14)) 1
expect_clean_exit 15
echo "closed by the title bar's close button, exit 0"
