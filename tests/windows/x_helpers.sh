# Shared by the Windows end-to-end tests: waiting on conditions, windows, screenshots, pixels.
# Sourced after the caller sets `out` (a folder for screenshots and logs).
wm_pid="" game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# wait_for SECONDS DESCRIPTION COMMAND...: polls until the command succeeds.
wait_for() {
  local deadline=$((SECONDS + $1)) what=$2
  shift 2
  until "$@"; do
    [ $SECONDS -lt $deadline ] || fail "timed out waiting for $what"
    sleep 0.1
  done
}

# The root's check window outlives no window manager: it must exist and point at itself.
wm_running() {
  local check
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')
  [ -n "$check" ] && xprop -id "$check" _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "$check"
}
# Without a window manager every window Wine hides stalls for two seconds.
ensure_window_manager() {
  wm_running && return
  openbox >/dev/null 2>&1 &
  wm_pid=$!
  wait_for 20 "openbox" wm_running
}

# start_game EXE WINE: its output goes to a file, since Wine's helper processes would hold
# the test's pipe open.
start_game() {
  "$2" "$1" </dev/null >"$out/game.log" 2>&1 &
  game_pid=$!
}

# Closing the window must end the program with exit code 0.
close_and_expect_clean_exit() {
  activate "$1"
  xdotool key alt+F4
  local deadline=$((SECONDS + 20)) rc
  while kill -0 "$game_pid" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "the program did not end after the window closed"
    sleep 0.1
  done
  set +e
  wait "$game_pid"
  rc=$?
  set -e
  game_pid=""
  [ "$rc" = 0 ] || fail "exit code $rc"
}

# activate ID: brings the window to the front and waits until it has the keyboard, since Wine
# takes the focus a moment after the window manager reports the window active.
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
activate() {
  # xdotool refuses a window the window manager has not taken on yet.
  wait_for 10 "the window manager to manage window $1" has_frame "$1"
  xdotool windowactivate --sync "$1"
  wait_for 5 "keyboard focus on window $1" has_focus "$1"
}

client_size() { xwininfo -id "$1" | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h}'; }

find_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }
has_window() { [ -n "$(find_window "$1")" ]; }
no_window() { [ -z "$(find_window "$1")" ]; }
title_of() { xdotool getwindowname "$1"; }
title_is() { [ "$(title_of "$1")" = "$2" ]; }

# The client area's top-left corner on the screen.
origin() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}'; }
# shot FILE ID: the client area, client coordinates = image coordinates.
shot() {
  local x y size
  read -r x y < <(origin "$2")
  size=$(xwininfo -id "$2" | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h}')
  import -window root -crop "$size+$x+$y" +repage "$1"
}
# framed FILE ID: the window as the player sees it, title bar included.
has_frame() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '= '; }
framed() {
  local x y w h l r t b
  wait_for 10 "the window manager's frame" has_frame "$2"
  read -r x y < <(origin "$2")
  read -r w h < <(xwininfo -id "$2" | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w, h}')
  read -r l r t b < <(xprop -id "$2" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  import -window root -crop "$((w + l + r))x$((h + t + b))+$((x - l))+$((y - t))" +repage "$1"
}
pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info:; }
pixel_is() { # FILE X Y HEX
  local got
  got=$(pixel "$1" "$2" "$3")
  [ "$got" = "$4" ] || { echo "pixel ($2,$3) is #$got, not #$4" >&2; return 1; }
}
# count FILE GEOMETRY HEX: how many pixels of that colour the region holds.
count() { convert "$1" -crop "$2" +repage txt:- | grep -c "#$3" || true; }
# same_as FILE ID: the window's client area now looks exactly like FILE.
same_as() {
  shot "$out/now.png" "$2"
  [ "$(compare -metric AE "$1" "$out/now.png" null: 2>&1)" = 0 ]
}
frame_shows() { shot "$out/frame.png" "$1" && [ "$(pixel "$out/frame.png" "$2" "$3")" = "$4" ]; }

