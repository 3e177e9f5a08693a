# Shared by the tests that drive a real program in an X server: skipping, cleanup, waiting,
# the window manager, windows, titles, real keys and clicks, screenshots, pixels, focus and closing.
# Source it, then set `out` (a folder for screenshots and the program's output) or call scratch_dir.
# Every wait ends with a message that says what it waited for; nothing here fails silently.

export LANG=C.UTF-8  # or the window names xdotool matches come back as "???"
x_helpers_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

game_pid="" wm_pid="" out=""
# Failures are told on the stderr the test started with, even from inside a silenced check.
exec {test_stderr}>&2
# Under set -e any failing command ends the test: say which, so that nothing ends silently.
set -E
# (Told once, by the test's own shell, for the whole command that failed.)
trap 'x_status=$?; [ "$BASH_SUBSHELL" = 0 ] &&
  echo "FAIL: \"$BASH_COMMAND\" ended with $x_status (line $LINENO of ${BASH_SOURCE[0]##*/})" >&"$test_stderr"' ERR
exit_actions=()
# at_exit COMMAND: run at the end, after the program and any window manager we started are gone.
at_exit() { exit_actions+=("$1"); }

# Everything this test starts, and whatever a desktop or a bus starts for it, inherits this mark,
# so that what is left running when the test has ended its own can be found.
NUBERAPO_TEST_RUN=$$.$EPOCHREALTIME
export NUBERAPO_TEST_RUN
# marked: the processes that carry this test's mark. (grep reads the table without the mark itself.)
marked() {
  local files file
  files=$(env -u NUBERAPO_TEST_RUN grep -l -s -z -x "NUBERAPO_TEST_RUN=$NUBERAPO_TEST_RUN" /proc/[0-9]*/environ) || true
  for file in $files; do file=${file#/proc/}; echo "${file%/environ}"; done
}
# alive PID: running, not a zombie waiting for a parent to read its status.
alive() { local stat; stat=$(ps -o stat= -p "$1" 2>/dev/null) && [[ $stat != Z* ]]; }
# end_tree PID...: those processes and all that descend from them, found before any ends (an
# orphan is re-parented), asked to end and, after 5 s, killed.
end_tree() {
  local all pid n
  all=$(ps -eo pid=,ppid= | awk -v roots="$*" '
    BEGIN { n = split(roots, r, " "); for (i = 1; i <= n; i++) want[r[i]] = 1 }
    { pid[NR] = $1; parent[NR] = $2 }
    END { do { more = 0; for (i = 1; i <= NR; i++) if (!(pid[i] in want) && (parent[i] in want)) { want[pid[i]] = 1; more = 1 } } while (more)
          for (p in want) print p }')
  kill -TERM $all 2>/dev/null || true
  for n in $(seq 100); do
    for pid in $all; do alive "$pid" && break; pid=""; done
    [ -z "$pid" ] && return 0
    sleep 0.05
  done
  kill -KILL $all 2>/dev/null || true
}
# A process the test left running fails it, named, and is then ended.
check_nothing_left() {
  local left n pid
  for n in $(seq 100); do
    left=$(marked)
    [ -z "$left" ] && return 0
    sleep 0.05
  done
  echo "FAIL: the test left processes running:" >&"$test_stderr"
  for pid in $left; do echo "  $(ps -o pid=,args= -p "$pid" 2>/dev/null)" >&"$test_stderr"; done
  kill -KILL $left 2>/dev/null || true
  return 1
}
cleanup() {
  local rc=$?
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  # The next test's window manager must not start while this one still holds the display.
  if [ -n "$wm_pid" ]; then
    kill "$wm_pid" 2>/dev/null || true
    wait "$wm_pid" 2>/dev/null || true
  fi
  local action
  for action in "${exit_actions[@]}"; do eval "$action" || true; done
  check_nothing_left || exit 1
  exit "$rc"
}
trap cleanup EXIT
# Stopped from outside (a timeout), it still ends what it started.
trap 'exit 143' TERM HUP INT

# skip_without_display [TOOL...]: exit 77 (ctest's skip) where there is no X server to drive.
skip_without_display() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "skipped: needs $tool, which is not installed"; exit 77; }
  done
  [ -n "${DISPLAY:-}" ] || { echo "skipped: needs an X server, and DISPLAY is not set"; exit 77; }
  # A server resetting after the last test's clients left refuses for a moment: ask again.
  local try
  for try in $(seq 30); do xdpyinfo >/dev/null 2>&1 && return; sleep 0.1; done
  echo "skipped: needs an X server, and none answers on DISPLAY=$DISPLAY"
  exit 77
}
scratch_dir() {
  out=$(mktemp -d)
  at_exit 'rm -rf "$out"'
}

fail() {
  echo "FAIL: $*" >&"$test_stderr"
  [ -s "$out/game.stderr" ] && sed 's/^/  program: /' "$out/game.stderr" >&"$test_stderr"
  exit 1
}
not() { ! "$@"; }

# wait_for SECONDS WHAT COMMAND...: retries COMMAND until it succeeds; the program ending first fails.
# With on_timeout=FUNCTION set, that function describes what there was instead.
wait_for() {
  local limit=$1 what=$2
  shift 2
  local deadline=$(($(date +%s%N) + limit * 1000000000))
  until "$@" >/dev/null 2>&1; do
    if [ "$(date +%s%N)" -ge "$deadline" ]; then
      [ -n "${on_timeout:-}" ] && "$on_timeout" >&"$test_stderr"
      fail "timed out after ${limit}s waiting for $what"
    fi
    if [ -n "$game_pid" ] && ! kill -0 "$game_pid" 2>/dev/null; then
      "$@" >/dev/null 2>&1 && return 0  # it ended just after the last try, and that was the wait
      fail "the program ended while waiting for $what"
    fi
    sleep 0.05
  done
}

# start_outside NAME SECONDS START READY: START starts the outside program NAME (a compositor, a
# window manager) in the background, leaving its process id in outside_pid and its output in
# $out/NAME.log; READY says when it is up, within SECONDS. This is the one place where a test
# starts something again: when NAME itself dies while starting, which is told with its exit status
# or signal. Dying a second time fails the test, and so does not coming up in time.
outside_pid=""
outside_log() { tail -n 5 "$out/$1.log" 2>/dev/null | sed "s/^/  $1: /"; }
start_outside() {
  local name=$1 limit=$2 start=$3 ready=$4 try rc how deadline
  for try in 1 2; do
    "$start"
    deadline=$(($(date +%s) + limit))
    until "$ready" 2>/dev/null; do
      if ! alive "$outside_pid"; then
        rc=0
        wait "$outside_pid" 2>/dev/null || rc=$?
        how="exit status $rc"
        [ "$rc" -gt 128 ] && how="signal $((rc - 128))"
        break
      fi
      if [ "$(date +%s)" -ge "$deadline" ]; then
        outside_log "$name" >&"$test_stderr"
        fail "$name did not come up within ${limit}s"
      fi
      sleep 0.05
    done
    alive "$outside_pid" && "$ready" 2>/dev/null && return 0
    if [ "$try" = 2 ]; then
      outside_log "$name" >&"$test_stderr"
      fail "$name died again ($how) before the game was started"
    fi
    echo "$name died ($how) before the game was started; starting it once more"
    outside_log "$name"
  done
}

# session_bus FOLDER: a D-Bus session bus of the test's own, for a desktop that wants one, in
# DBUS_SESSION_BUS_ADDRESS. Ended at exit with every service it started (a killed
# dbus-run-session would leave its bus running).
session_bus() {
  command -v dbus-daemon >/dev/null || fail "dbus-daemon is not installed (scripts/setup.sh installs it)"
  local bus_pid
  bus_pid=$(dbus-daemon --session --fork --nopidfile --print-pid --address="unix:path=$1/bus") ||
    fail "dbus-daemon did not start a session bus in $1"
  at_exit "end_tree $bus_pid"
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$1/bus"
}

# xsend -w ID WORD...: real keys, clicks, focus, expose and close requests (tests/tools/xsend.c),
# built here on first use, since the Windows build cannot make a tool for this machine.
xsend_bin=""
build_xsend() {
  if [ -z "$xsend_bin" ]; then
    local src=$x_helpers_dir/tools/xsend.c dir
    dir=${TMPDIR:-/tmp}/nuberapo-test-tools-$(id -u)
    xsend_bin=$dir/xsend-$(sha1sum "$src" | cut -c1-12)
    if [ ! -x "$xsend_bin" ]; then
      mkdir -p "$dir"
      # Built aside and renamed, so tests starting together never run half a file.
      cc -std=c11 -D_POSIX_C_SOURCE=200809L -O2 -o "$xsend_bin.$$" "$src" -lXtst -lX11 2>"$dir/build.log" ||
        fail "cannot build tests/tools/xsend.c (needs libxtst-dev): $(cat "$dir/build.log")"
      mv -f "$xsend_bin.$$" "$xsend_bin"
    fi
  fi
}
xsend() {
  build_xsend
  "$xsend_bin" "$@" || fail "xsend $* did not complete (see its message above)"
}
# hold_display: an X server resets whenever its last client leaves, and refuses connections
# while it does; one connection held for the whole test keeps that from falling between steps.
holder_pid="" holder_out="" held=""
holding() {
  if [ -n "$holder_pid" ] && kill -0 "$holder_pid" 2>/dev/null; then
    [ -n "$held" ] && return
    # Its own file, not "$out/hold": a test may move `out` to a fresh folder after this.
    grep -q holding "$holder_out" 2>/dev/null && held=1 && return
    return 1
  fi
  # None yet, or it came during a reset and ended: start another.
  held=""
  holder_out=$out/hold
  "$xsend_bin" -w root hold >"$holder_out" 2>&1 &
  holder_pid=$!
  return 1
}
hold_display() {
  build_xsend
  at_exit '[ -n "$holder_pid" ] && kill "$holder_pid" 2>/dev/null'
  wait_for 10 "a connection to hold the X server on $DISPLAY" holding
}
# press ID KEY...: each key pressed and released for real, once the window has the keyboard,
# and handled by the window before this returns.
press() {
  local id=$1 words=() k
  shift
  for k in "$@"; do words+=("key:$k"); done
  xsend -w "$id" focused "${words[@]}" handled
}
# click ID X Y BUTTON: a press and release of that pointer button at (X, Y) in the window.
click() { xsend -w "$1" "move:$2,$3" "click:$4" handled; }
# request_close ID: what a window manager's close button sends.
request_close() { xsend -w "$1" close handled; }

# The root's check window outlives its window manager: it must exist and point at itself.
wm_running() {
  local check
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')
  [ -n "$check" ] && xprop -id "$check" _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "$check"
}
launch_openbox() {
  openbox --replace --sm-disable >"$out/openbox.log" 2>&1 &
  outside_pid=$!
  wm_pid=$outside_pid
}
# ensure_window_manager SECONDS: closing like a player, and Wine hiding a window without a
# two-second stall, both need one; bring openbox if the display has none. (--replace: one
# that is still ending lets go of the display first.)
ensure_window_manager() {
  hold_display
  wm_running && return
  command -v openbox >/dev/null || fail "no window manager on $DISPLAY and openbox is not installed"
  start_outside openbox "$1" launch_openbox wm_running
  # Just started, it may claim the screen before it maps windows: a window mapped then stays
  # hidden for good.
  xsend -w root -t "$1" wm-ready
}

# start_game COMMAND...: output goes to files, since Wine's helper processes would hold a pipe open.
start_game() {
  "$@" </dev/null >"$out/game.stdout" 2>"$out/game.stderr" &
  game_pid=$!
}
game_ended() { ! kill -0 "$game_pid" 2>/dev/null; }
# expect_clean_exit SECONDS: the program must end within that time, with 0.
expect_clean_exit() {
  wait_for "$1" "the program to end" game_ended
  local rc=0
  wait "$game_pid" || rc=$?
  game_pid=""
  [ "$rc" -eq 0 ] || fail "the program exited with $rc"
}
# close_and_expect_clean_exit SECONDS [ID]: Alt+F4 to the window (the active one if none is
# named), as a player closes it, must end the program with 0.
close_and_expect_clean_exit() {
  local id=${2:-}
  [ -n "$id" ] || id=$(xdotool getactivewindow 2>/dev/null) || fail "no active window to close"
  activate "$id"
  xsend -w "$id" focused key:Alt_L+F4
  expect_clean_exit "$1"
}

# find_window TITLE-REGEX: the first visible window of the started program with that title, or nothing.
# (--all: with --pid and --name, xdotool otherwise takes a window matching either.)
find_window() {
  [ -n "$game_pid" ] || fail "find_window: no program started"
  { xdotool search --all --onlyvisible --pid "$game_pid" --name "$1" 2>/dev/null || true; } | head -n1
}
has_window() { [ -n "$(find_window "$@")" ]; }
# windows_of_game: each window the program has, mapped or not, with its title.
windows_of_game() {
  local id
  echo "windows of process $game_pid:"
  for id in $(xdotool search --all --pid "$game_pid" --name '' 2>/dev/null || true); do
    echo "  $id '$(title_of "$id")' $(xwininfo -id "$id" 2>/dev/null | sed -n 's/.*Map State: //p')"
  done
}
no_window() { [ -z "$(find_window "$@")" ]; }
# await_window VAR SECONDS WHAT TITLE-REGEX: waits for that window and puts its id in VAR.
# (Found and kept in one step: a window can show, hide and show again as it starts.)
found_window=""
window_found() { found_window=$(find_window "$1"); [ -n "$found_window" ]; }
await_window() {
  on_timeout=windows_of_game wait_for "$2" "$3 (a window of process $game_pid titled /$4/)" window_found "$4"
  printf -v "$1" %s "$found_window"
}
title_of() { xdotool getwindowname "$1" 2>/dev/null; }
title_is() { [ "$(title_of "$1")" = "$2" ]; }
title_matches() { [[ "$(title_of "$1")" =~ $2 ]]; }

is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
has_frame() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '= '; }
# Asks the window manager again each time, in case a request came before it took the window on.
becomes_active() {
  is_active "$1" && has_focus "$1" && return 0
  xdotool windowactivate "$1" >/dev/null 2>&1 || true
  return 1
}
# activate ID: active and with the keyboard focus. Wine takes the keyboard a moment after the
# window manager reports the window active; xdotool refuses a window not yet managed.
activate() {
  wait_for 10 "the window manager to manage window $1" has_frame "$1"
  wait_for 10 "window $1 to be active and have the keyboard focus" becomes_active "$1"
}

# The client area: its size, and its top-left corner on the screen.
client_size() { xwininfo -id "$1" | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h}'; }
origin() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}'; }
# shot FILE ID: the client area as on screen, client coordinates = image coordinates.
shot() {
  local x y size
  read -r x y < <(origin "$2") && size=$(client_size "$2") && [ -n "$x" ] && [ "$size" != x ] ||
    { echo "window $2 is gone, no screenshot" >&2; return 1; }
  import -window root -crop "$size+$x+$y" +repage "$1"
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
