# Shared by the tests that drive a real program in an X server: skipping, cleanup, waiting,
# the window manager, windows, titles, screenshots, pixels, focus and closing.
# Source it, then set `out` (a folder for screenshots and the program's output) or call scratch_dir.

export LANG=C.UTF-8  # or the window names xdotool matches come back as "???"

game_pid="" wm_pid="" out=""
exit_actions=()
# at_exit COMMAND: run at the end, after the program and any window manager we started are gone.
at_exit() { exit_actions+=("$1"); }
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  local action
  for action in "${exit_actions[@]}"; do eval "$action" || true; done
}
trap cleanup EXIT

# skip_without_display [TOOL...]: exit 77 (ctest's skip) where there is no X server to drive.
skip_without_display() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "skipped: needs DISPLAY and $*"; exit 77; }
  done
  [ -n "${DISPLAY:-}" ] || { echo "skipped: needs DISPLAY${1:+ and $*}"; exit 77; }
}
scratch_dir() {
  out=$(mktemp -d)
  at_exit 'rm -rf "$out"'
}

fail() {
  echo "FAIL: $*" >&2
  [ -s "$out/game.stderr" ] && sed 's/^/  program: /' "$out/game.stderr" >&2
  exit 1
}
not() { ! "$@"; }

# wait_for SECONDS WHAT COMMAND...: retries COMMAND until it succeeds; the program ending first fails.
wait_for() {
  local limit=$1 what=$2
  shift 2
  local deadline=$(($(date +%s%N) + limit * 1000000000))
  until "$@" >/dev/null 2>&1; do
    [ "$(date +%s%N)" -ge "$deadline" ] && fail "timed out after ${limit}s waiting for $what"
    if [ -n "$game_pid" ] && ! kill -0 "$game_pid" 2>/dev/null; then
      "$@" >/dev/null 2>&1 && return 0  # it ended just after the last try, and that was the wait
      fail "the program ended while waiting for $what"
    fi
    sleep 0.05
  done
}

# The root's check window outlives its window manager: it must exist and point at itself.
wm_running() {
  local check
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')
  [ -n "$check" ] && xprop -id "$check" _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "$check"
}
# ensure_window_manager SECONDS: closing like a player, and Wine hiding a window without a
# two-second stall, both need one; bring openbox if the display has none.
ensure_window_manager() {
  wm_running && return
  command -v openbox >/dev/null || fail "no window manager on $DISPLAY and openbox is not installed"
  openbox >/dev/null 2>&1 &
  wm_pid=$!
  wait_for "$1" "the window manager" wm_running
}

# start_game COMMAND...: output goes to files, since Wine's helper processes would hold a pipe open.
start_game() {
  "$@" </dev/null >"$out/game.stdout" 2>"$out/game.stderr" &
  game_pid=$!
}
game_ended() { ! kill -0 "$game_pid" 2>/dev/null; }
# close_and_expect_clean_exit SECONDS: Alt+F4 to the active window must end the program with 0.
close_and_expect_clean_exit() {
  xdotool key alt+F4
  wait_for "$1" "the program to end" game_ended
  local rc=0
  wait "$game_pid" || rc=$?
  game_pid=""
  [ "$rc" -eq 0 ] || fail "the program exited with $rc"
}

# find_window TITLE-REGEX [PID]: the first visible window with that title, of that process if given.
find_window() {
  if [ -n "${2:-}" ]; then
    xdotool search --all --onlyvisible --pid "$2" --name "$1" 2>/dev/null | head -n1
  else
    xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1
  fi
}
has_window() { [ -n "$(find_window "$@")" ]; }
no_window() { [ -z "$(find_window "$@")" ]; }
title_of() { xdotool getwindowname "$1" 2>/dev/null; }
title_is() { [ "$(title_of "$1")" = "$2" ]; }
title_matches() { [[ "$(title_of "$1")" =~ $2 ]]; }

is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
# wait_active SECONDS WHAT ID: asks for the window to be activated and waits until it is.
wait_active() {
  xdotool windowactivate "$3" 2>/dev/null || true
  wait_for "$1" "$2" is_active "$3"
}
has_frame() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '= '; }
# activate ID: for Wine, which takes the keyboard a moment after the window manager reports the
# window active; xdotool refuses a window the window manager has not taken on yet.
activate() {
  wait_for 10 "the window manager to manage window $1" has_frame "$1"
  xdotool windowactivate --sync "$1"
  wait_for 5 "keyboard focus on window $1" has_focus "$1"
}

# The client area: its size, and its top-left corner on the screen.
client_size() { xwininfo -id "$1" | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h}'; }
origin() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}'; }
# shot FILE ID: the client area as on screen, client coordinates = image coordinates.
shot() {
  local x y
  read -r x y < <(origin "$2")
  import -window root -crop "$(client_size "$2")+$x+$y" +repage "$1"
}
# framed FILE ID: the window as the player sees it, title bar included.
framed() {
  local x y w h l r t b
  wait_for 10 "the window manager's frame" has_frame "$2"
  read -r x y < <(origin "$2")
  IFS=x read -r w h < <(client_size "$2")
  read -r l r t b < <(xprop -id "$2" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  import -window root -crop "$((w + l + r))x$((h + t + b))+$((x - l))+$((y - t))" +repage "$1"
}

# pixel FILE X Y: RRGGBB there.
pixel() { convert "$1" -format "%[hex:u.p{$2,$3}]" info: | cut -c1-6; }
pixel_is() { # FILE X Y RRGGBB
  local got
  got=$(pixel "$1" "$2" "$3")
  [ "$got" = "$4" ] || { echo "pixel ($2,$3) is #$got, not #$4" >&2; return 1; }
}
# frame_shows ID X Y RRGGBB: a fresh screenshot of the window has that colour there.
frame_shows() { shot "$out/frame.png" "$1" && [ "$(pixel "$out/frame.png" "$2" "$3")" = "$4" ]; }
# count_colour FILE GEOMETRY RRGGBB: how many pixels of that colour the region holds.
count_colour() { convert "$1" -crop "$2" +repage txt:- | grep -c "#$3" || true; }
# shows_colour ID GEOMETRY RRGGBB: a fresh screenshot has that colour somewhere in the region.
shows_colour() { shot "$out/frame.png" "$1" && [ "$(count_colour "$out/frame.png" "$2" "$3")" -gt 0 ]; }
# same_as FILE ID: the window's client area now looks exactly like FILE.
same_as() {
  shot "$out/now.png" "$2"
  [ "$(compare -metric AE "$1" "$out/now.png" null: 2>&1)" = 0 ]
}

# closes_on_return ID PAUSE: Return to the About box closes it. The program learns of a new focus a
# moment after the window manager does, so a caller repeats this until it lands.
closes_on_return() {
  has_window '^About' "$game_pid" || return 0
  xdotool key --window "$1" Return
  sleep "$2"
  no_window '^About' "$game_pid"
}
