#!/usr/bin/env bash
# The real program under a storm in an X server: thousands of keys as fast as the server takes them,
# a held key's auto-repeat, the About box opened and closed again and again; then it must still
# follow a key at once and end with exit code 0 when closed.
set -euo pipefail
bin=$1
source "$(dirname "$0")/../x_helpers.sh"
skip_without_display xdotool
scratch_dir
at_exit 'xdotool keyup Right 2>/dev/null'

title() { title_of "$win"; }
title_is_status() { title_matches "$win" '^[0-9]+ \[[0-9]+/250\]$'; }
title_differs() { [ "$(title)" != "$1" ]; }
# While Right is held, the title changes with every repeat: a step, or a blow's energy change.
changes_seen=0
last_title=""
repeats_arrive() {
  local now
  now=$(title)
  if [ "$now" != "$last_title" ]; then
    changes_seen=$((changes_seen + 1))
    last_title=$now
  fi
  [ "$changes_seen" -ge 4 ]
}

ensure_window_manager 15

start_game "$bin"
wait_for 15 "the main window" has_window '^20 \[0/250\]$' "$game_pid"
win=$(find_window '^20 \[0/250\]$' "$game_pid")
wait_active 10 "the main window to be active" "$win"

# A storm of keys, mostly walking and striking, the rest whatever a player might hit; scripted, not random.
keys=()
others=(Up Down space a z 1 Tab Home End Delete BackSpace F5 shift+Right ctrl+Left alt+Right Escape)
for i in $(seq 0 2999); do
  case $((i * 7919 % 20)) in
    [0-8]) keys+=(Right) ;;
    9|1[0-5]) keys+=(Left) ;;
    *) keys+=("${others[$((i % ${#others[@]}))]}") ;;
  esac
done
xdotool key --window "$win" --delay 0 "${keys[@]}"
kill -0 "$game_pid" 2>/dev/null || fail "the program ended during the key storm"
wait_for 10 "a status title after the storm" title_is_status
echo "after 3000 keys: $(title)"

# A held key: auto-repeat delivers a key-down per repeat.
wait_active 10 "the main window to be active" "$win"
last_title=$(title)
xdotool keydown Right
wait_for 15 "the held key's repeats to reach the title" repeats_arrive
xdotool keyup Right
echo "held Right: $(title)"

# The About box, opened by each mouse button in turn and closed with Return.
for round in 1 2 3 4 5 6; do
  wait_active 10 "the main window to be active again (round $round)" "$win"
  before=$(title)
  xdotool mousemove --window "$win" $((40 * round)) 20 click $(((round - 1) % 3 + 1))
  wait_for 15 "the About box (round $round)" has_window '^About ぬべらぽ！$' "$game_pid"
  about=$(find_window '^About ぬべらぽ！$' "$game_pid")
  wait_for 10 "the About box to be active" is_active "$about"
  wait_for 15 "Return to close the About box (round $round)" closes_on_return "$about" 0.1
  [ "$(title)" = "$before" ] || fail "the game changed while the About box was up: $(title)"
done
echo "About box opened and closed 6 times"

# Still playing: the title follows the next key within a second.
wait_active 10 "the main window to be active" "$win"
before=$(title)
xdotool key --window "$win" Right
wait_for 1 "the title to follow a key" title_differs "$before"
echo "follows a key: $before -> $(title)"

close_and_expect_clean_exit 15
echo "closed, exit 0"
