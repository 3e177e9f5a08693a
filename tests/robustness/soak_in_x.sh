#!/usr/bin/env bash
# The real program under a storm in an X server: 5,000 real input events of every kind (keys, every
# pointer button, focus out and in, expose, close requests while the About box is up), a held key's
# auto-repeat; every title shown must be a status in bounds, the About box must freeze the game,
# and afterwards it must still follow a key and end with exit code 0 when closed.
set -euo pipefail
bin=$1
storm_events=${2:-5000}
source "$(dirname "$0")/../x_helpers.sh"
skip_without_display xdotool
scratch_dir

title() { title_of "$win"; }
# A status title: energy at least 1, position 0 to 250.
check_status() {
  local t=$1 where=$2
  [[ "$t" =~ ^([0-9]+)\ \[([0-9]+)/250\]$ ]] || fail "$where: the title reads '$t'"
  [ "${BASH_REMATCH[1]}" -ge 1 ] || fail "$where: energy below 1 in '$t'"
  [ "${BASH_REMATCH[2]}" -le 250 ] || fail "$where: position past 250 in '$t'"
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

# Scripted randomness: a fixed linear congruential sequence, the same every run.
seed=20261218
# next N: a number 0..N-1 in $n; pick WORD...: one of them in $p. No subshells, or the sequence stalls.
next() { seed=$(((seed * 1103515245 + 12345) % 2147483648)); n=$((seed / 65536 % $1)); }
pick() { next $#; local a=("$@"); p=${a[$n]}; }
events=0

# game_burst N: N events on the playing game, into $out/burst. Any key a player might hit save
# Alt (the window manager's), the wheel (buttons 4 to 7, which press nothing), pointer moves,
# expose, focus lost and given back.
game_keys=(Up Down space a z 1 Tab Home End Delete BackSpace F5 Return Escape Shift_L+Right Control_L+Left)
game_burst() {
  local count=$1 i r x
  echo move:150,27 >"$out/burst"
  for ((i = 1; i < count; i++)); do
    next 100
    r=$n
    if ((r < 40)); then echo key:Right
    elif ((r < 62)); then echo key:Left
    elif ((r < 74)); then pick "${game_keys[@]}"; echo "key:$p"
    elif ((r < 82)); then pick 4 5 6 7; echo "click:$p"
    elif ((r < 88)); then next 300; x=$n; next 55; echo "move:$x,$n"
    elif ((r < 94)); then echo expose
    else echo focus-out expose focus-in; i=$((i + 2))
    fi
  done >>"$out/burst"
  echo focus-in handled >>"$out/burst"
  events=$((events + i + 1))
}
# about_burst N: N events on the main window while the About box is up: close requests, presses
# of every button that opens the box on its uncovered left edge, expose, focus lost and given back.
about_burst() {
  local count=$1 i r y
  : >"$out/burst"
  for ((i = 0; i < count; i++)); do
    next 100
    r=$n
    if ((r < 35)); then echo close
    elif ((r < 55)); then next 55; y=$n; next 8; pick 1 2 3 8 9; echo "move:$n,$y click:$p"; i=$((i + 1))
    elif ((r < 75)); then echo expose
    elif ((r < 85)); then pick Right Left; echo "key:$p"
    else echo focus-out focus-in; i=$((i + 1))
    fi
  done >>"$out/burst"
  echo handled >>"$out/burst"
  events=$((events + i))
}
# Every title the burst made the window show must be a status in bounds.
closes=0 titles=0
run_burst() { # WINDOW WHERE
  closes=$((closes + $(grep -c -x close "$out/burst" || true)))
  xsend -w "$1" -v - <"$out/burst" >"$out/titles"
  titles=$((titles + $(wc -l <"$out/titles")))
  local t
  while read -r _ t; do check_status "$t" "$2"; done <"$out/titles"
}

ensure_window_manager 15

start_game "$bin"
await_window win 15 "the main window" '^20 \[0/250\]$'
activate "$win"
size=$(client_size "$win")

round=0
while [ "$events" -lt "$storm_events" ]; do
  round=$((round + 1))
  game_burst 160
  run_burst "$win" "round $round, playing"
  has_window '^About ' && fail "round $round: the About box opened on a turn of the wheel"

  # The About box, opened by each button a player presses: left, right, middle and the side ones.
  before=$(title)
  check_status "$before" "round $round, before the About box"
  pick 1 2 3 8 9
  button=$p
  xsend -w "$win" "move:$((40 + round % 200)),20" "click:$button" handled
  events=$((events + 2))
  await_window about 15 "the About box (round $round, button $button)" '^About ぬべらぽ！$'
  about_burst 40
  run_burst "$win" "round $round, About box up"
  game_ended && fail "round $round: a close request ended the program while the About box was up"
  has_window '^About ' || fail "round $round: the About box closed on events sent to the main window"
  activate "$about"
  # Keys that leave the focus on ＯＫ, the only control that takes it.
  pick Right Left Up Down Tab a
  xsend -w "$about" expose "key:$p" handled
  # Closed each way a player closes it: Return, Space on ＯＫ, Escape, its close button, ＯＫ clicked.
  case $((round % 5)) in
    0) press "$about" Return ;;
    1) press "$about" space ;;
    2) press "$about" Escape ;;
    3) request_close "$about" ;;
    4) click "$about" 217 68 1 ;;
  esac
  events=$((events + 3))
  wait_for 15 "the About box to close (round $round)" no_window '^About '
  [ "$(title)" = "$before" ] || fail "round $round: the game changed while the About box was up: $(title)"
  activate "$win"
done
echo "storm: $events events in $round rounds, $closes close requests to the blocked game, $titles titles checked; now $(title)"
[ "$(client_size "$win")" = "$size" ] || fail "the window changed size in the storm: $(client_size "$win")"

# A held key: auto-repeat delivers a key-down per repeat.
at_exit '[ -n "$xsend_bin" ] && "$xsend_bin" -w root up:Right'
last_title=$(title)
xsend -w "$win" focused down:Right
wait_for 15 "the held key's repeats to reach the title" repeats_arrive
xsend -w "$win" up:Right handled
check_status "$(title)" "after the held key"
echo "held Right: $(title)"

# Still playing: the title follows the next key.
before=$(title)
press "$win" Right
wait_for 5 "the title to follow a key" not title_is "$win" "$before"
echo "follows a key: $before -> $(title)"

close_and_expect_clean_exit 15 "$win"
echo "closed, exit 0"
