# Shared by the tests that drive the real program under a headless Wayland compositor:
# starting sway as an unprivileged user, its windows from the tree, keys, the pointer, screenshots.
# Source it after x_helpers.sh (waiting, failing, starting and ending the program, pixels).

sway_runtime="" sway_as_user=()
stop_sway() {
  [ -n "$outside_pid" ] && end_tree "$outside_pid"
  outside_pid=""
}
sway_answers() { swaymsg -t get_version >/dev/null 2>&1; }
launch_sway() {
  rm -f "$sway_runtime"/wayland-1* "$sway_runtime"/sway-ipc.*.sock  # a first try's, if it died
  # A clean environment: no inherited display, session or D-Bus of whoever runs the tests; only
  # the test's mark, by which what it leaves running is found.
  env -i PATH="$PATH" HOME="$sway_runtime" XDG_RUNTIME_DIR="$sway_runtime" NUBERAPO_TEST_RUN="$NUBERAPO_TEST_RUN" \
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman WLR_HEADLESS_OUTPUTS=1 \
    "${sway_as_user[@]}" sway --config "$sway_runtime/sway.config" >"$out/sway.log" 2>&1 &
  outside_pid=$!
}
sway_up() { [ -S "$sway_runtime/wayland-1" ] && compgen -G "$sway_runtime/sway-ipc.*.sock" >/dev/null; }

# start_sway CONFIG: sway on its headless backend with the pixman renderer, in a runtime folder of
# its own; exits 77 (skipped) only when sway is not installed. Afterwards WAYLAND_DISPLAY
# (an absolute path) and SWAYSOCK reach it, and the program gets a runtime folder of its own.
start_sway() {
  command -v sway >/dev/null || { echo "skipped: sway is not installed (scripts/setup.sh installs it)"; exit 77; }
  local tool
  for tool in swaymsg wtype grim jq setpriv; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup.sh installs it)"
  done
  at_exit stop_sway
  sway_runtime=$(mktemp -d)
  at_exit 'rm -rf "$sway_runtime"'
  [ "$(id -u)" -eq 0 ] && chown nobody:nogroup "$sway_runtime"
  chmod 700 "$sway_runtime"
  install -m 644 "$1" "$sway_runtime/sway.config"
  # sway refuses to run as root; `nobody` is on every Debian system.
  [ "$(id -u)" -eq 0 ] && sway_as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  start_outside sway 15 launch_sway sway_up
  export WAYLAND_DISPLAY="$sway_runtime/wayland-1"
  SWAYSOCK=$(compgen -G "$sway_runtime/sway-ipc.*.sock" | head -n1)
  export SWAYSOCK
  wait_for 15 "sway to answer on its IPC socket" sway_answers
  mkdir -m 700 "$out/runtime"
  export XDG_RUNTIME_DIR="$out/runtime"
}

# start_pointer HELPER: a headless seat has no pointer, so no client would get a wl_pointer; the
# helper holds a virtual one. Started before the program, so the program sees a pointer from the start.
pointer_ready() { grep -q '^ready$' "$out/pointer.out"; }
start_pointer() {
  "$1" >"$out/pointer.out" 2>&1 </dev/null &
  at_exit "kill $! 2>/dev/null"
  wait_for 10 "the virtual pointer (pointer.out: $(cat "$out/pointer.out" 2>/dev/null))" pointer_ready
}

tree() { swaymsg -t get_tree -r; }
# view ID: the tree node of that container, as JSON.
view() { tree | jq -c --argjson id "$1" '.. | objects | select(.id? == $id)'; }
# find_view TITLE-REGEX [PID]: the container id of the first window with that title.
find_view() {
  tree | jq -r --arg re "$1" --argjson pid "${2:-0}" \
    '[.. | objects | select(.pid? != null and (.name // "" | test($re)) and ($pid == 0 or .pid == $pid))][0].id // empty'
}
has_view() { [ -n "$(find_view "$@")" ]; }
no_view() { [ -z "$(find_view "$@")" ]; }
view_field() { view "$1" | jq -r "$2"; }
view_title() { view_field "$1" '.name'; }
view_title_matches() { [[ "$(view_title "$1")" =~ $2 ]]; }
view_focused() { [ "$(view_field "$1" '.focused')" = true ]; }
# view_client ID: the client area on the output, as "X Y W H".
view_client() { view_field "$1" '"\(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y) \(.window_rect.width) \(.window_rect.height)"'; }

# view_shot FILE ID: the client area as on screen, client coordinates = image coordinates.
view_shot() {
  local x y w h
  read -r x y w h < <(view_client "$2")
  grim -g "$x,$y ${w}x$h" "$1"
}
# view_shows ID X Y RRGGBB: a fresh screenshot of the window has that colour there.
view_shows() { view_shot "$out/frame.png" "$1" && [ "$(pixel "$out/frame.png" "$2" "$3")" = "$4" ]; }
view_shows_colour() { view_shot "$out/frame.png" "$1" && [ "$(count_colour "$out/frame.png" "$2" "$3")" -gt 0 ]; }

# keys KEY...: wtype loses the first key of each call, so each call leads with a modifier nobody
# reads, and gives the program a moment to take in wtype's new keymap before the keys that count.
keys() {
  local args=(-k Shift_L -s 50) k
  for k in "$@"; do args+=(-k "$k"); done
  wtype "${args[@]}"
}
# press_in ID X Y BUTTON: the cursor to client point (X, Y) of the window, then one press and release
# (button1 left, button2 middle, button3 right, button8 back, button9 forward).
press_in() {
  local x y w h
  read -r x y w h < <(view_client "$1")
  swaymsg -q seat - cursor set $((x + $2)) $((y + $3))
  swaymsg -q seat - cursor press "$4"
  swaymsg -q seat - cursor release "$4"
}
# close_view ID: what the compositor's close binding does (xdg_toplevel.close).
close_view() { swaymsg -q "[con_id=$1] kill"; }
