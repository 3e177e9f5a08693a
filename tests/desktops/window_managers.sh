# Starting and stopping the X window managers the desktop tests play under (i3, xfwm4, fluxbox, icewm, openbox),
# each in a home of its own so no player's settings reach it. Source it after x_helpers.sh.

wm_log() { tail -n 5 "$out/wm.log" | sed 's/^/  window manager: /'; }
# start_wm NAME: exits 77 (skipped) only where that window manager is not installed here.
start_wm() {
  local name=$1 home
  command -v "$name" >/dev/null || { echo "skipped: $name is not installed (scripts/setup.sh installs it)"; exit 77; }
  hold_display
  # The display must be free of any other manager, one a test before left or one the suite runs.
  if wm_running; then
    command -v wmctrl >/dev/null || fail "wmctrl is not installed"
    fail "another window manager ($(wmctrl -m | sed -n 's/^Name: //p')) already runs on $DISPLAY"
  fi
  home=$(mktemp -d)
  at_exit "rm -rf '$home'"
  case $name in
    i3) HOME=$home i3 -c "$x_helpers_dir/desktops/i3.config" >"$out/wm.log" 2>&1 & ;;
    # No settings daemon: its defaults. No compositing: screenshots read the windows as drawn.
    # Its settings come over a session bus of its own, from their defaults.
    xfwm4)
      HOME=$home dbus-run-session -- sh -c 'echo $$ >"$0"; exec xfwm4 --compositor=off --sm-client-disable' \
        "$out/wm.pid" >"$out/wm.log" 2>&1 &
      ;;
    fluxbox) HOME=$home fluxbox -no-slit >"$out/wm.log" 2>&1 & ;;
    # With its taskbar, where a window of its own would show as an entry.
    icewm) HOME=$home icewm >"$out/wm.log" 2>&1 & ;;
    openbox) HOME=$home openbox --sm-disable >"$out/wm.log" 2>&1 & ;;
    *) fail "start_wm: no window manager called $name" ;;
  esac
  wm_pid=$!
  if [ "$name" = xfwm4 ]; then
    # The manager itself, not the bus runner, is what must end with the test.
    at_exit "kill $wm_pid 2>/dev/null"
    wait_for 10 "xfwm4 to start" test -s "$out/wm.pid"
    wm_pid=$(cat "$out/wm.pid")
    at_exit "for i in \$(seq 100); do kill -0 $wm_pid 2>/dev/null || break; sleep 0.05; done"
  fi
  on_timeout=wm_log wait_for 20 "$name to manage the display" wm_running
  # Just started, it may claim the screen before it maps windows: one mapped then stays hidden.
  xsend -w root -t 20 wm-ready
}
