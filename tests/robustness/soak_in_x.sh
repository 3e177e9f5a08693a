#!/usr/bin/env bash
# The real program under a storm in an X server: thousands of keys as fast as the server takes them,
# a held key's auto-repeat, the About box opened and closed again and again; then it must still
# follow a key at once and end with exit code 0 when closed.
set -euo pipefail
bin=$1
if [ -z "${DISPLAY:-}" ] || ! command -v xdotool >/dev/null; then
  echo "skipped: needs DISPLAY and xdotool"
  exit 77
fi
export LANG=C.UTF-8  # or the window names xdotool matches come back as "???"

work=$(mktemp -d)
game=""
wm=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  xdotool keyup Right 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -s "$work/stderr" ] && sed 's/^/  program: /' "$work/stderr" >&2
  exit 1
}
# wait_for SECONDS WHAT COMMAND...: retries COMMAND until it succeeds.
wait_for() {
  local limit=$1 what=$2
  shift 2
  local deadline=$(($(date +%s%N) + limit * 1000000000))
  until "$@" >/dev/null 2>&1; do
    [ "$(date +%s%N)" -ge "$deadline" ] && fail "timed out after ${limit}s waiting for $what"
    [ -z "$game" ] || kill -0 "$game" 2>/dev/null || fail "the program ended while waiting for $what"
    sleep 0.02
  done
}
has_wm() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
find_window() { xdotool search --all --onlyvisible --pid "$game" --name "$1" 2>/dev/null | head -n1; }
window_found() { [ -n "$(find_window "$1")" ]; }
title() { xdotool getwindowname "$win" 2>/dev/null; }
title_is_status() { [[ "$(title)" =~ ^[0-9]+\ \[[0-9]+/250\]$ ]]; }
title_differs() { [ "$(title)" != "$1" ]; }
position() { title | sed -n 's/.*\[\([0-9]*\)\/250\]$/\1/p'; }
is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
about_open() { xdotool search --all --onlyvisible --pid "$game" --name '^About' 2>/dev/null | grep -q .; }
# Qt learns of the About box's focus a moment after the window manager does: repeat until it lands.
return_closes() {
  about_open || return 0
  xdotool key --window "$1" Return
  sleep 0.1
  ! about_open
}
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

if ! has_wm; then
  command -v openbox >/dev/null || fail "no window manager on $DISPLAY and openbox is not installed"
  openbox >/dev/null 2>&1 &
  wm=$!
  wait_for 15 "the window manager" has_wm
fi

"$bin" 2>"$work/stderr" &
game=$!
wait_for 15 "the main window" window_found '^20 \[0/250\]$'
win=$(find_window '^20 \[0/250\]$')
xdotool windowactivate "$win" 2>/dev/null || true
wait_for 10 "the main window to be active" is_active "$win"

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
kill -0 "$game" 2>/dev/null || fail "the program ended during the key storm"
wait_for 10 "a status title after the storm" title_is_status
echo "after 3000 keys: $(title)"

# A held key: auto-repeat delivers a key-down per repeat.
xdotool windowactivate "$win" 2>/dev/null || true
wait_for 10 "the main window to be active" is_active "$win"
last_title=$(title)
xdotool keydown Right
wait_for 15 "the held key's repeats to reach the title" repeats_arrive
xdotool keyup Right
echo "held Right: $(title)"

# The About box, opened by each mouse button in turn and closed with Return.
for round in 1 2 3 4 5 6; do
  xdotool windowactivate "$win" 2>/dev/null || true
  wait_for 10 "the main window to be active again (round $round)" is_active "$win"
  before=$(title)
  xdotool mousemove --window "$win" $((40 * round)) 20 click $(((round - 1) % 3 + 1))
  wait_for 15 "the About box (round $round)" window_found '^About ぬべらぽ！$'
  about=$(find_window '^About ぬべらぽ！$')
  wait_for 10 "the About box to be active" is_active "$about"
  wait_for 15 "Return to close the About box (round $round)" return_closes "$about"
  [ "$(title)" = "$before" ] || fail "the game changed while the About box was up: $(title)"
done
echo "About box opened and closed 6 times"

# Still playing: the title follows the next key within a second.
xdotool windowactivate "$win" 2>/dev/null || true
wait_for 10 "the main window to be active" is_active "$win"
before=$(title)
xdotool key --window "$win" Right
wait_for 1 "the title to follow a key" title_differs "$before"
echo "follows a key: $before -> $(title)"

xdotool key alt+F4
wait_for 15 "the program to end" bash -c "! kill -0 $game"
rc=0
wait "$game" || rc=$?
game=""
[ "$rc" -eq 0 ] || fail "the program exited with $rc"
echo "closed, exit 0"
