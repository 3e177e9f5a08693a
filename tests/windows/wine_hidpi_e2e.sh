#!/usr/bin/env bash
# The .exe on a 200 % desktop under Wine: the frame doubled with crisp pixels, the About box scaled.
# Usage: wine_hidpi_e2e.sh EXE PREFIX WINE OUTDIR   (PREFIX set to 192 DPI)
set -euo pipefail
source "$(dirname "$0")/x_helpers.sh"
start_wine_game "$@"
[ "$(client_size "$game")" = 600x110 ] || fail "client area is $(client_size "$game"), not 600x110"

# Game pixel (10,2) is device pixels (20..21, 4..5).
wait_for 10 "the first frame" frame_shows "$game" 21 5 0000FF
shot "$out/hidpi.png" "$game"
# Nearest-neighbour doubling: every 2x2 block is one colour, so halving and doubling again
# by sampling gives back the very same picture. Any smoothing would show at the sprites' edges.
convert "$out/hidpi.png" -sample 300x55 -sample 600x110 "$out/hidpi-resampled.png"
[ "$(compare -metric AE "$out/hidpi.png" "$out/hidpi-resampled.png" null: 2>&1)" = 0 ] ||
  fail "the frame is not scaled by whole pixels"
pixel_is "$out/hidpi.png" 300 104 FFC8C8 || fail "no pink ground at game (150,52)"

# Any button opens the About box; it scales by the DPI like a dialog.
click "$game" 300 50 3
await_window about 20 "the About box" '^About '
[ "$(client_size "$about")" = 538x178 ] || fail "About client area is $(client_size "$about"), not 538x178"
framed "$out/wine-about-hidpi.png" "$about"
# Escape closes it like any dialog.
activate "$about"
press "$about" Escape
wait_for 20 "the About box to close" no_window '^About '

close_and_expect_clean_exit 20 "$game"
echo "PASS"
