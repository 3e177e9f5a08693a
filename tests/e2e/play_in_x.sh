#!/usr/bin/env bash
# The real program in an X server: title, keys through the server, pixels on screen, the About box, closing.
set -euo pipefail
bin=$1
source "$(dirname "$0")/../x_helpers.sh"
skip_without_display xdotool
scratch_dir

# Closing the window the way a player does needs a window manager.
ensure_window_manager 15

start_game "$bin"
await_window win 15 "the main window" '^20 \[0/250\]$'
echo "main window $win"
activate "$win"

# Row 2 is sky only: no sprite reaches it.
wait_for 15 "the first frame" frame_shows "$win" 10 2 0000FF
[ "$(pixel "$out/frame.png" 150 52)" = FFC8C8 ] || fail "ground at (150,52) is $(pixel "$out/frame.png" 150 52)"
[ "$(count_colour "$out/frame.png" 30x50+59+0 000000)" -gt 0 ] || fail "no black player pixel in x 59..88"

press "$win" Right
wait_for 15 "one step in the title" title_matches "$win" '^[0-9]+ \[1/250\]$'
wait_for 15 "the sky after one step" frame_shows "$win" 95 2 0200FD
[ "$(pixel "$out/frame.png" 10 2)" = 0000FF ] || fail "after one step (10,2) is $(pixel "$out/frame.png" 10 2)"
echo "one step: $(title_of "$win")"

# A held key: a flood of presses, through mounds and whatever else the course holds.
press "$win" $(printf 'Right %.0s' $(seq 60))
wait_for 15 "the title to leave position 1" not title_matches "$win" '\[1/250\]'
kill -0 "$game_pid" 2>/dev/null || fail "the program ended during the key flood"
title_matches "$win" '^[0-9]+ \[[0-9]+/250\]$' || fail "odd title after the flood: $(title_of "$win")"
before=$(title_of "$win")
echo "after the flood: $before"

click "$win" 150 20 3
await_window about 15 "the About box" '^About ぬべらぽ！$'
wait_for 15 "the About box's pink title text" shows_colour "$about" 119x24+64+16 FF0080
activate "$about"
press "$about" Right  # the blocked game must not move
# Return presses the default OK button.
press "$about" Return
wait_for 15 "Return to close the About box" no_window '^About '
[ "$(title_of "$win")" = "$before" ] || fail "the game moved while the About box was up"

close_and_expect_clean_exit 15 "$win"
echo "closed, exit 0"
