#!/usr/bin/env bash
# Started with standard streams closed, as some launchers do, the program still shows its window and closes cleanly.
set -euo pipefail
bin=$1
source "$(dirname "$0")/../x_helpers.sh"
skip_without_display xdotool
scratch_dir
ensure_window_manager 15

# Starts the rest with stderr a pipe whose reader has gone, as `nuberapo 2>&1 | true` does once
# true has ended; without XDG_RUNTIME_DIR Qt warns at once.
unread_stderr() {
  # (Python ignores SIGPIPE, and an ignored signal stays ignored across exec: given back first.)
  exec env -u XDG_RUNTIME_DIR python3 -c 'import os, signal, sys
signal.signal(signal.SIGPIPE, signal.SIG_DFL)
r, w = os.pipe(); os.close(r); os.dup2(w, 2); os.execvp(sys.argv[1], sys.argv[1:])' "$@"
}

# name | command before the program | redirections applied before it starts
cases=(
  "stderr closed||2>&-"
  "stdin closed||<&-"
  "stdout closed||>&-"
  "all three closed||<&- >&- 2>&-"
  "stderr a pipe nobody reads|unread_stderr|"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name prefix redirections <<<"$c"
  : >"$out/game.stderr"
  eval "$prefix \"\$bin\" $redirections &"
  game_pid=$!
  await_window win 15 "the main window with $name" '^20 \[0/250\]$'
  wait_for 15 "the first frame with $name" frame_shows "$win" 10 2 0000FF
  close_and_expect_clean_exit 15 "$win"
  echo "ok ($name)"
done
