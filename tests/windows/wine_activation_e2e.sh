#!/usr/bin/env bash
# The .exe under Wine with another program taking the keyboard meanwhile: the About box, active
# again, gives ＯＫ the keys back (Space and Return press it), and Alt+F4 pressed for real closes
# the game with 0. The window manager here binds no keys, so Alt+F4 reaches the game itself: the
# stock openbox closes the window on Alt+F4 on its own, whatever the game does with the key.
# Usage: wine_activation_e2e.sh EXE PREFIX WINE OUTDIR
set -euo pipefail
source "$(dirname "$0")/x_helpers.sh"
skip_without_display xdotool xmessage openbox
scratch_dir  # the window manager's files; start_wine_game gives the test its own folder after
hold_display
wm_running && fail "a window manager already runs on $DISPLAY; this test needs its own, binding no keys"
cat >"$out/rc.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <keyboard></keyboard>
  <mouse></mouse>
</openbox_config>
EOF
launch_bare_openbox() {
  openbox --sm-disable --config-file "$out/rc.xml" >"$out/openbox.log" 2>&1 &
  outside_pid=$!
  wm_pid=$outside_pid  # ended and waited for by the helpers' cleanup
}
start_outside openbox 20 launch_bare_openbox wm_running
xsend -w root -t 20 wm-ready
start_wine_game "$@"

# Another program's window, to give the keyboard to. (xmessage sets no _NET_WM_PID: found by a title
# of this test's own.)
other_title="another program $$"
xmessage -geometry +0+0 -title "$other_title" "$other_title" >"$out/xmessage.log" 2>&1 &
other_pid=$!
at_exit 'kill "$other_pid" 2>/dev/null; wait "$other_pid" 2>/dev/null'
other_window() { other=$(xdotool search --onlyvisible --name "^$other_title\$" 2>/dev/null | head -n1); [ -n "$other" ]; }
wait_for 20 "the other program's window" other_window

activate "$game"
press "$game" Right
wait_for 10 "the first step in the title" title_matches "$game" '^[0-9]+ \[1/250\]$'
step_title=$(title_of "$game")

# closer: the key that must press ＯＫ once the box has been left and taken up again.
for closer in space Return; do
  click "$game" 150 25 1
  await_window about 20 "the About box" '^About ぬべらぽ！$'
  activate "$about"
  activate "$other"
  not is_active "$about" || fail "the About box is still active with the other program's window activated"
  activate "$about"
  press "$about" "$closer"
  wait_for 10 "$closer to press ＯＫ in the About box, active again after another program" no_window '^About '
  title_is "$game" "$step_title" || fail "$closer in the About box reached the game: $(title_of "$game")"
  echo "About box: left for another program, active again, closed by $closer"
done

# The game has the keys again, then closes on Alt+F4 as a player presses it.
activate "$game"
press "$game" Right
wait_for 10 "a step after the About box" title_matches "$game" '^[0-9]+ \[2/250\]$'
close_and_expect_clean_exit 20 "$game"
echo "closed by Alt+F4, exit 0"
echo "PASS"
