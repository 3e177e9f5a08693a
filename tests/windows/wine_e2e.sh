#!/usr/bin/env bash
# Plays the real .exe under Wine in the X server: title, keys, frame pixels, the About box, closing.
# Usage: wine_e2e.sh EXE PREFIX WINE OUTDIR
set -euo pipefail
source "$(dirname "$0")/x_helpers.sh"
start_wine_game "$@"
[ "$(client_size "$game")" = 300x55 ] || fail "client area is $(client_size "$game"), not 300x55"

# Position 0: the sky at the left is pure blue, the ground pink, the player black.
wait_for 10 "the first frame" frame_shows "$game" 10 2 0000FF
shot "$out/start.png" "$game"
pixel_is "$out/start.png" 150 52 FFC8C8 || fail "no pink ground"
[ "$(count_colour "$out/start.png" 30x50+59+0 000000)" -gt 0 ] || fail "no black player pixel in x 59..88"
framed "$out/wine-game.png" "$game"

activate "$game"
press "$game" Right
wait_for 10 "the first step in the title" title_matches "$game" '^[0-9]+ \[1/250\]$'
wait_for 5 "the frame after one step" frame_shows "$game" 95 2 0200FD
step_title=$(title_of "$game")
shot "$out/before-about.png" "$game"

# A click anywhere opens the About box modally; the game ignores keys meanwhile.
click "$game" 150 25 1
await_window about 20 "the About box" '^About ぬべらぽ！$'
# IPAPGothic's "Version 0.01" is 6 px wider than described: the box grows by as much, keeping its margin.
[ "$(client_size "$about")" = 269x89 ] || fail "About client area is $(client_size "$about"), not 269x89"
activate "$about"
press "$about" Right
framed "$out/wine-about.png" "$about"
shot "$out/about.png" "$about"
# Label1's pink title text is drawn somewhere in its box (64,16) 119x24.
[ "$(count_colour "$out/about.png" 119x24+64+16 FF0080)" -gt 0 ] || fail "no pink title text in Label1"
press "$about" Return
wait_for 20 "the About box to close" no_window '^About '
title_is "$game" "$step_title" || fail "a key pressed in the About box reached the game: $(title_of "$game")"
wait_for 5 "the game to look as it did before the About box" same_as "$out/before-about.png" "$game"

# Back in the game exactly as it was: keys move the player again.
activate "$game"
press "$game" Right
wait_for 10 "a step after the About box" title_matches "$game" '^[0-9]+ \[2/250\]$'

# Closing the window ends the program cleanly.
close_and_expect_clean_exit 20 "$game"
echo "PASS"
