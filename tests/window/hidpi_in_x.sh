#!/usr/bin/env bash
# The Qt build in an X server whose DPI asks for a fractional scale, as a player's desktop at 125 %
# or 150 % does: the window is still a whole multiple of 300 x 55 device pixels, and every game
# pixel a square block of device pixels of one colour.
# QT_FONT_DPI gives this one process the DPI Xft.dpi gives every client (Qt's xcb plugin reads
# either as the screen's logical DPI), so the shared server's resources stay as they are.
# Usage: hidpi_in_x.sh PROGRAM
set -euo pipefail
source "$(dirname "$0")/../x_helpers.sh"
skip_without_display xdotool
scratch_dir
ensure_window_manager 20

# blocks_even K: the window's picture shrunk to 300 x 55 by sampling is a frame (sky at the left, pink
# ground), and enlarged by K again is the window's picture itself. (Each game has a course of its
# own: frames of two runs differ.)
blocks_even() {
  local k=$1
  shot "$out/shot.png" "$game" || return 1
  convert "$out/shot.png" -sample 300x55 "$out/down.png" &&
    convert "$out/down.png" -sample "$((300 * k))x$((55 * k))" "$out/up.png" &&
    [ "$(pixel "$out/down.png" 10 2)" = 0000FF ] && [ "$(pixel "$out/down.png" 150 52)" = FFC8C8 ] &&
    [ "$(compare -metric AE "$out/shot.png" "$out/up.png" null: 2>&1)" = 0 ]
}
# What blocks_even saw last, told when the wait ends without it.
uneven() {
  echo "  game pixel (10,2) is #$(pixel "$out/down.png" 10 2), (150,52) #$(pixel "$out/down.png" 150 52);" \
    "$(compare -metric AE "$out/shot.png" "$out/up.png" null: 2>&1) device pixels differ from the block they belong to"
}

# DPI | what a player sets
for case in "96|100 %" "120|125 %" "144|150 %" "192|200 %"; do
  IFS='|' read -r dpi what <<<"$case"
  QT_FONT_DPI=$dpi start_game "$1"
  await_window game 20 "the main window at $dpi DPI" '^20 \[0/250\]$'
  size=$(client_size "$game")
  IFS=x read -r w h <<<"$size"
  k=$((w / 300))
  [ "$k" -ge 1 ] && [ "$w" = $((300 * k)) ] && [ "$h" = $((55 * k)) ] ||
    fail "at $dpi DPI ($what) the window is $size device pixels, not a whole multiple of 300x55"
  on_timeout=uneven wait_for 15 "the frame at $dpi DPI ($what, $size) in even ${k}x$k blocks" blocks_even "$k"
  echo "$dpi DPI ($what): $size, blocks of ${k}x$k"
  close_and_expect_clean_exit 20 "$game"
done
# A scale factor that is no positive number is said and left out: the game plays at scale 1.
for factor in -1 0 abc; do
  QT_SCALE_FACTOR=$factor start_game "$1"
  await_window game 20 "the main window with QT_SCALE_FACTOR=$factor" '^20 \[0/250\]$'
  [ "$(client_size "$game")" = 300x55 ] ||
    fail "with QT_SCALE_FACTOR=$factor the window is $(client_size "$game"), not 300x55"
  on_timeout=uneven wait_for 15 "the frame with QT_SCALE_FACTOR=$factor" blocks_even 1
  press "$game" Right
  wait_for 10 "a step with QT_SCALE_FACTOR=$factor" title_matches "$game" '^[0-9]+ \[1/250\]$'
  close_and_expect_clean_exit 20 "$game"
  grep -q "QT_SCALE_FACTOR=$factor is not a positive number" "$out/game.stderr" ||
    fail "nothing said of QT_SCALE_FACTOR=$factor: $(head -c 300 "$out/game.stderr")"
  echo "QT_SCALE_FACTOR=$factor: said and left out"
done
echo "PASS"
