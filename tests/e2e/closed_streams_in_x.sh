#!/usr/bin/env bash
# Started with standard streams closed, as some launchers do, the program still shows its window and closes cleanly.
set -euo pipefail
bin=$1
source "$(dirname "$0")/../x_helpers.sh"
skip_without_display xdotool
scratch_dir
ensure_window_manager 15

# name | redirections applied before the program starts
cases=(
  "stderr closed|2>&-"
  "stdin closed|<&-"
  "stdout closed|>&-"
  "all three closed|<&- >&- 2>&-"
)
for c in "${cases[@]}"; do
  name=${c%%|*}
  redirections=${c#*|}
  : >"$out/game.stderr"
  eval "\"\$bin\" $redirections &"
  game_pid=$!
  wait_for 15 "the main window with $name" has_window '^20 \[0/250\]$' "$game_pid"
  win=$(find_window '^20 \[0/250\]$' "$game_pid")
  wait_for 15 "the first frame with $name" frame_shows "$win" 10 2 0000FF
  wait_active 15 "the main window to be active with $name" "$win"
  close_and_expect_clean_exit 15
  echo "ok ($name)"
done
