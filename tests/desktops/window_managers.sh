# Starting and stopping the X window managers the desktop tests play under (i3, xfwm4, fluxbox, icewm, openbox),
# each in a home of its own so no player's settings reach it. Source it after x_helpers.sh.

wm_name="" wm_home=""
launch_wm() {
  local log=$out/$wm_name.log
  case $wm_name in
    i3) HOME=$wm_home i3 -c "$x_helpers_dir/desktops/i3.config" >"$log" 2>&1 & ;;
    # No settings daemon: its defaults. No compositing: screenshots read the windows as drawn.
    xfwm4) HOME=$wm_home xfwm4 --compositor=off --sm-client-disable >"$log" 2>&1 & ;;
    fluxbox) HOME=$wm_home fluxbox -no-slit >"$log" 2>&1 & ;;
    # With its taskbar, where a window of its own would show as an entry.
    icewm) HOME=$wm_home icewm >"$log" 2>&1 & ;;
    openbox) HOME=$wm_home openbox --sm-disable >"$log" 2>&1 & ;;
  esac
  outside_pid=$!
  wm_pid=$outside_pid
}
# start_wm NAME: exits 77 (skipped) only where that window manager is not installed here.
start_wm() {
  wm_name=$1
  command -v "$wm_name" >/dev/null || { echo "skipped: $wm_name is not installed (scripts/setup.sh installs it)"; exit 77; }
  case $wm_name in i3|xfwm4|fluxbox|icewm|openbox) ;; *) fail "start_wm: no window manager called $wm_name" ;; esac
  hold_display
  # The display must be free of any other manager, one a test before left or one the suite runs.
  if wm_running; then
    command -v wmctrl >/dev/null || fail "wmctrl is not installed"
    fail "another window manager ($(wmctrl -m | sed -n 's/^Name: //p')) already runs on $DISPLAY"
  fi
  wm_home=$(mktemp -d)
  at_exit "rm -rf '$wm_home'"
  # xfwm4's settings, and the accessibility bus GTK asks for, come over a session bus of the
  # test's own, ended after the manager with all it started.
  [ "$wm_name" = xfwm4 ] && session_bus "$wm_home"
  # A manager before it left its work area on the root window: a panel's must be this one's.
  case $wm_name in fluxbox | icewm) xprop -root -remove _NET_WORKAREA 2>/dev/null || true ;; esac
  start_outside "$wm_name" 20 launch_wm wm_running
  # Just started, it may claim the screen before it maps windows: one mapped then stays hidden.
  xsend -w root -t 20 wm-ready
  # A game started before the manager has said where windows go is centred on the whole screen:
  # fluxbox's toolbar and icewm's taskbar take their rows from it once they are up.
  case $wm_name in
    fluxbox | icewm) wait_for 20 "$wm_name's work area, less its panel" work_area_below_screen ;;
  esac
}
work_area_below_screen() {
  local height screen
  height=$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.*= //p' | awk -F', *' '{print $4}')
  screen=$(xwininfo -root | awk '/Height:/ {print $NF}')
  [ -n "$height" ] && [ "$height" -lt "$screen" ]
}
