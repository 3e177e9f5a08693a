#!/usr/bin/env bash
# The Qt build on a Wayland compositor nested in the X server, at a scale: the game drawn crisp (each
# game pixel a whole block of device pixels), the About box where the compositor places a modal
# dialog over its owner, the keyboard back in the box after a click on the main window, and a right
# press on our own title bar asking for the compositor's window menu. Leaves screenshots in OUTDIR.
# Usage: about_placed.sh mutter|weston|kwin SCALE PROGRAM OUTDIR [ICON]
#   mutter places a dialog (told by gtk_shell1) centred across its parent, its top a third of the
#   height difference below the parent's top, kept on the output; kwin centres it on its parent; weston
#   10 places every window at a random place of its own, so there only the box being whole on the
#   output is checked.
set -euo pipefail
compositor=$1 compositor_scale=$2 bin=$3 shots=$4 icon=${5:-}
here=$(cd "$(dirname "$0")" && pwd)
# Room for both windows at scale 2 (a 640 x 360 output in logical pixels).
mutter_mode=1280x720
source "$here/../x_helpers.sh"
source "$here/nested_compositor.sh"
scratch_dir
mkdir -p "$shots"
[ "$s" = 1 ] || [ "$compositor" = mutter ] || fail "only mutter's nested output takes a scale here"
name=$compositor-placed
[ "$s" = 1 ] || name=$compositor-${s}x
start_compositor "$compositor" "$icon"
start_game_logged "$bin"

# (A picture enlarged by anything but whole blocks has no ground of exactly that size.)
told_ground() { echo "  the ground's pink spans $(ground_box "$out/screen.png"), not $((298 * s))x$((3 * s))"; }
on_timeout=told_ground wait_for 20 "the game on $compositor's output" game_shown
wait_for 10 "the first frame" shows_position 0
echo "client area at ($gx, $gy) on the output, scale $s"

# Crisp: the client area is the game's 300 x 55 picture with each pixel a whole s x s block, so
# taking one pixel of each block and enlarging that again gives it back exactly.
on_screen "$gx" "$gy" $((300 * s)) $((55 * s))
convert "$out/part.png" -sample "$((100 / s))%" -sample "$((100 * s))%" "$out/blocks.png"
blurred=$(compare -metric AE "$out/part.png" "$out/blocks.png" null: 2>&1 || true)
[ "$blurred" = 0 ] || fail "$blurred device pixels of the picture differ from their game pixel's block"
echo "the picture is whole $s x $s blocks"

# The windows' sizes as the program gives them (logical pixels, with our title bar where the
# compositor draws none): window geometry is all a client says of its windows on Wayland.
geometry_of() { # N: the Nth window's last set_window_geometry, as "W H"
  awk -v n="$1" '/\.get_xdg_surface\(new id / { match($0, /xdg_surface@[0-9]+/); k++; id[substr($0, RSTART, RLENGTH)] = k }
    /xdg_surface@[0-9]+\.set_window_geometry\(/ { match($0, /xdg_surface@[0-9]+/); w = id[substr($0, RSTART, RLENGTH)]
      g = $0; sub(/.*set_window_geometry\(/, "", g); sub(/\).*/, "", g); split(g, a, ", "); last[w] = a[3] " " a[4] }
    END { if (last[n] != "") print last[n] }' "$out/wayland.log"
}
read -r mw mh < <(geometry_of 1)
# Where the compositor draws the title bars (kwin) the client area is all we place; ours is 28 high.
bar=28
[ "$compositor" = kwin ] && bar=0
[ "$mw $mh" = "300 $((55 + bar))" ] || fail "the main window is $mw x $mh, not 300 x $((55 + bar))"
mx=$gx my=$((gy - bar * s))

# The press opens the box once the compositor has the pointer over the main window.
xsend -w "$screen" focused "move:$((gx + 150 * s)),$((gy + 20 * s))"
on_timeout=told_pointer wait_for 10 "the main window to have the pointer" pointer_on '\[[0-9]+/250\]$'
screenshot "$out/before.png"
click_at $((gx + 150 * s)) $((gy + 20 * s)) 1
about_shown() { screenshot "$out/screen.png" && [[ "$(new_pink "$out/screen.png" "$out/before.png")" =~ ^[1-9] ]]; }
wait_for 15 "the About box's pink title on the output" about_shown
box_sized() { read -r bw bh < <(geometry_of 2) && [ -n "$bh" ]; }
wait_for 10 "the About box's size in the protocol log" box_sized
echo "main window $mw x $mh, About box $bw x $bh (logical pixels)"

# Where the box is: its own title bar is the only one drawn active (#D8D8D8, as is some of ＯＫ's
# face, below it; the main window's bar turns #EFEFEF), so that colour spans the box's width from its top. Under kwin, whose title bars are its own, the box's
# client area is found from its pink title, to a pixel or two.
bx="" by=""
box_found() {
  screenshot "$out/screen.png" || return 1
  local found w h
  if [ "$compositor" != kwin ]; then
    found=$(convert "$out/screen.png" -fill black +opaque '#D8D8D8' -format '%@' info: 2>/dev/null)
    IFS='x+' read -r w h bx by <<<"$found"
    [ "$w" = $((bw * s)) ]
  else
    # Its title's ink starts a pixel or two inside Label1's box at (64, 16).
    local px py
    IFS='x+' read -r w h px py <<<"$(new_pink "$out/screen.png" "$out/before.png")"
    bx=$((px - 65)) by=$((py - 18))
    [ "$w" -gt 0 ]
  fi
}
told_box() { echo "  last seen: $(convert "$out/screen.png" -fill black +opaque '#D8D8D8' -format '%@' info: 2>/dev/null) of #D8D8D8"; }
on_timeout=told_box wait_for 10 "the About box's place" box_found
echo "main window at ($mx, $my), About box at ($bx, $by) (device pixels)"
# In logical pixels from here, rounded to the output's pixels.
lmx=$((mx / s)) lmy=$((my / s)) lbx=$((bx / s)) lby=$((by / s))
centre_gap=$(((2 * lbx + bw) - (2 * lmx + mw)))  # twice the distance of the centres
case $compositor in
  mutter)
    # Across: centred (mutter halves in whole pixels: a pixel either way). Down: a third of the
    # height difference from the parent's top, then moved onto the output if it went above it.
    expected_y=$((lmy + (mh - bh) / 3))
    [ "$expected_y" -ge 0 ] || expected_y=0
    [ "${centre_gap#-}" -le 2 ] || fail "the About box's centre is $((centre_gap / 2)) px across from the main window's"
    [ $((lby - expected_y)) -ge -1 ] && [ $((lby - expected_y)) -le 1 ] ||
      fail "the About box's top is at $lby, not at $expected_y where mutter places a dialog over its parent"
    echo "About box centred across the main window, its top at $lby (mutter's place for a dialog over its parent)"
    ;;
  kwin)
    down_gap=$(((2 * lby + bh) - (2 * lmy + 55)))
    [ "${centre_gap#-}" -le 4 ] && [ "${down_gap#-}" -le 4 ] ||
      fail "the About box's centre is ($((centre_gap / 2)), $((down_gap / 2))) px from the main window's"
    echo "About box centred on the main window"
    ;;
  weston)
    read -r ow oh < <(client_size "$screen" | tr x ' ')
    [ "$bx" -ge 0 ] && [ "$by" -ge 0 ] && [ $((bx + bw * s)) -le "$ow" ] && [ $((by + bh * s)) -le "$oh" ] ||
      fail "the About box at ($bx, $by) is not whole on the ${ow}x$oh output"
    echo "About box whole on the output, at weston's own place for it"
    ;;
esac
# Both windows as the player sees them, the pointer away: the box over (or beside) the game.
read -r ow oh < <(client_size "$screen" | tr x ' ')
xsend -w "$screen" focused "move:$((ow - 2)),$((oh - 2))"
wait_for 10 "the pointer to leave the windows" not pointer_on .
# (The compositor draws the cursor's move a frame or more later: two screenshots alike in turn.)
settled() { screenshot "$out/a.png" && screenshot "$out/screen.png" &&
  compare -metric AE "$out/a.png" "$out/screen.png" null: >/dev/null 2>&1; }
wait_for 10 "the output to settle" settled
left=$((bx < mx ? bx : mx)) top=$((by < my ? by : my))
right=$((bx + bw * s > mx + mw * s ? bx + bw * s : mx + mw * s))
bottom=$((by + bh * s > my + mh * s ? by + bh * s : my + mh * s))
[ "$compositor" = kwin ] && top=$((top - 30 * s))  # its title bars
convert "$out/screen.png" -crop "$((right - left + 20 * s))x$((bottom - top + 20 * s))+$((left - 10 * s))+$((top - 10 * s))" \
  +repage "$shots/$name-about.png"
on_screen $((mx - 10 * s)) $((my - 10 * s)) $(((mw + 20) * s)) $(((mh + 20) * s))
convert "$out/before.png" -crop "$(((mw + 20) * s))x$(((mh + 20) * s))+$((mx - 10 * s))+$((my - 10 * s))" +repage \
  "$shots/$name.png"

# A click on the main window where the box leaves it uncovered (our title bar's left end; under kwin,
# whose title bar's left end is its window menu button, the client area's) must leave the keyboard
# with the box: Return closes it and the game then takes keys. The compositor must let a client
# pass the keyboard to its own window (xdg_activation_v1), or it keeps it where it sent it.
about_gone() { screenshot "$out/screen.png" && [[ ! "$(new_pink "$out/screen.png" "$out/before.png")" =~ ^[1-9] ]]; }
pos=0
if ! grep -a -q '"xdg_activation_v1"' "$out/wayland.log"; then
  echo "$compositor offers no xdg_activation_v1: no program can give its own window the keyboard; not clicked"
  key Return
  wait_for 10 "Return to close the About box" about_gone
else
  cx=$((mx + 3 * s)) cy=$((my + 14 * s))
  [ "$compositor" = kwin ] && cy=$((gy + 20 * s))
  { [ "$cx" -ge "$bx" ] && [ "$cx" -lt $((bx + bw * s)) ] && [ "$cy" -ge "$by" ] && [ "$cy" -lt $((by + bh * s)) ]; } &&
    fail "the About box covers the point ($cx, $cy) of the main window to click"
  xsend -w "$screen" focused "move:$cx,$cy"
  on_timeout=told_pointer wait_for 10 "the pointer over the main window" pointer_on '\[[0-9]+/250\]$'
  click_at "$cx" "$cy" 1
  # The compositor has taken the click once it has sent what the pointer did next (mutter keeps a
  # click on the owner of a modal dialog to itself).
  xsend -w "$screen" focused "move:$((bx + bw * s / 2)),$((by + bh * s / 2))"
  on_timeout=told_pointer wait_for 10 "the pointer over the About box after the click" pointer_on '^About'
  on_timeout=told_keyboard wait_for 10 "the keyboard back with the About box" keyboard_on '^About ぬべらぽ！$'
  key Return
  told_keys() { told_keyboard; echo "  its last keys: $(grep -a -o 'wl_keyboard@[0-9]*\.\(enter\|leave\|key\)([^)]*)' "$out/wayland.log" | tail -n 6 | tr '\n' ' ')"; }
  on_timeout=told_keys wait_for 10 "Return to close the About box after the click on the main window" about_gone
  on_timeout=told_keyboard wait_for 10 "the keyboard back with the main window" keyboard_on '\[[0-9]+/250\]$'
  key Right
  pos=1
  wait_for 10 "the game to take Right after the box closed" shows_position $pos
  echo "after a click on the main window the keyboard was the box's: Return closed it, and Right moved the game"
fi

# A right press on our title bar asks for the compositor's window menu, for that press: the serial
# is the press's (the compositor shows no menu for another), at the press's place on the window.
if [ "$compositor" != kwin ]; then
  wait_for 10 "the game on the output" game_shown
  xsend -w "$screen" focused "move:$((gx + 150 * s)),$((gy - 14 * s))"
  on_timeout=told_pointer wait_for 10 "the pointer over the main window's title bar" pointer_on '\[[0-9]+/250\]$'
  click_at $((gx + 150 * s)) $((gy - 14 * s)) 3
  asked() { grep -a -q 'xdg_toplevel@[0-9]*\.show_window_menu(' "$out/wayland.log"; }
  wait_for 10 "the program to ask for the window menu (xdg_toplevel.show_window_menu)" asked
  request=$(grep -a -o 'xdg_toplevel@[0-9]*\.show_window_menu([^)]*)' "$out/wayland.log" | head -n1)
  press=$(grep -a -o 'wl_pointer@[0-9]*\.button([0-9]*, [0-9]*, 273, 1)' "$out/wayland.log" | tail -n1)
  serial=${press#*button(} serial=${serial%%,*}
  main_toplevel=$(grep -a -o 'get_toplevel(new id xdg_toplevel@[0-9]*' "$out/wayland.log" | head -n1 | sed 's/.*new id //')
  # (Where on the window: across exactly, down to a pixel, as where the output's pointer lands.)
  [[ "$request" =~ ^$main_toplevel\.show_window_menu\(wl_seat@[0-9]+,\ $serial,\ 150,\ 14\)$ ]] ||
    fail "asked '$request', not the main window's menu for the right press (serial $serial) at (150, 14)"
  echo "asked $compositor for the window menu: $request"
  # The compositor took the request as it should (a refused one ends the connection): the game
  # still plays. (mutter on its own shows no menu: its window menu comes with GNOME Shell.)
  key Escape Right
  pos=$((pos + 1))
  wait_for 10 "the game to take Right after the window menu was asked for" shows_position $pos
fi

# Closed by our title bar's close button, or kwin's.
close_from_right=14
[ "$compositor" = kwin ] && close_from_right=20
click_at $((gx + (300 - close_from_right) * s)) $((gy - 14 * s)) 1
expect_clean_exit 15
echo "closed by the title bar's close button, exit 0"
