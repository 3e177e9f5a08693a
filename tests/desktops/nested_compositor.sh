# Starting and stopping a Wayland compositor nested in the suite's X server (GNOME's mutter, weston, KDE's kwin),
# and playing the program on its output: screenshots, keys and clicks go through the compositor's X window.
# Source it after x_helpers.sh. Afterwards `screen` is that X window, WAYLAND_DISPLAY reaches the
# compositor and the program gets a runtime folder of its own.

compositor_runtime="" compositor_socket="" screen=""
# The output's scale (mutter only: each logical pixel that many device pixels), and mutter's output
# size in device pixels, room for both windows at either scale.
compositor_scale=${compositor_scale:-1} mutter_mode=${mutter_mode:-800x600}
stop_compositor() {
  [ -n "$outside_pid" ] && end_tree "$outside_pid"
  outside_pid=""
}

launch_compositor() {
  local runtime=$compositor_runtime socket=$compositor_socket
  rm -f "$runtime/$socket" "$runtime/$socket.lock"  # a first try's, if it died
  case $compositor in
    mutter)
      env -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime" HOME="$runtime" \
        MUTTER_DEBUG_DUMMY_MONITOR_SCALES="$compositor_scale" MUTTER_DEBUG_DUMMY_MODE_SPECS="$mutter_mode" \
        mutter --wayland --nested --no-x11 --wayland-display "$socket" >"$out/mutter.log" 2>&1 &
      ;;
    weston)
      env -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime" weston --backend=x11-backend.so --use-pixman \
        --width=640 --height=360 --socket="$socket" --config="$x_helpers_dir/wayland/weston.ini" --idle-time=0 \
        >"$out/weston.log" 2>&1 &
      ;;
    kwin)
      env -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime" HOME="$runtime" XDG_DATA_DIRS="$runtime/data:/usr/share" \
        "$runtime/kwin_wayland" --x11-display "$DISPLAY" --socket "$socket" --width 800 --height 600 --no-lockscreen \
        >"$out/kwin.log" 2>&1 &
      ;;
  esac
  outside_pid=$!
}
# Up once its socket is there and its output window is shown: mutter's and kwin's carry its process
# id and no class.
compositor_up() {
  [ -S "$compositor_runtime/$compositor_socket" ] || return 1
  if [ "$compositor" = weston ]; then
    screen=$(xdotool search --onlyvisible --class '^Weston Compositor$' | head -n1)
  else
    screen=$(xdotool search --onlyvisible --pid "$outside_pid" | head -n1)
  fi
  [ -n "$screen" ]
}

# start_compositor mutter|weston|kwin [ICON]: exits 77 (skipped) only where the compositor is not installed.
start_compositor() {
  compositor=$1
  skip_without_display xdotool xwininfo import
  hold_display
  compositor_runtime=$(mktemp -d)
  compositor_socket=nuberapo-$1
  at_exit "rm -rf '$compositor_runtime'"
  chmod 700 "$compositor_runtime"
  local program=$compositor
  [ "$compositor" = kwin ] && program=kwin_wayland
  command -v "$program" >/dev/null || { echo "skipped: $program is not installed (scripts/setup.sh installs it)"; exit 77; }
  case $compositor in
    mutter|weston) ;;
    kwin)
      # It finds a window's icon through the desktop entry its app_id names, as once installed.
      local data=$compositor_runtime/data
      mkdir -p "$data/applications" "$data/icons/hicolor/32x32/apps"
      [ -f "${2:-}" ] || fail "no icon to install for kwin: '${2:-}'"
      # The menu icon is named by the application's id, as its desktop entry is.
      local id
      id=$(basename "$2" .png)
      cp "$x_helpers_dir/../packaging/$id.desktop" "$data/applications/"
      cp "$2" "$data/icons/hicolor/32x32/apps/$id.png"
      # The installed binary carries a capability that makes it refuse to run as root; a copy does not.
      cp "$(command -v kwin_wayland)" "$compositor_runtime/kwin_wayland"
      ;;
    *) fail "start_compositor: no compositor called $compositor" ;;
  esac
  at_exit stop_compositor
  # mutter and kwin get a session bus of their own, so they never meet the desktop of whoever runs
  # the tests; it is ended after them, with what it started for them.
  [ "$compositor" = weston ] || session_bus "$compositor_runtime"
  # The pointer waits in the screen's corner, beyond any output window, so that the first move
  # onto the output enters it while the compositor runs.
  local corner
  corner=$(xwininfo -root | awk '/Width:/ {w=$NF} /Height:/ {h=$NF} END {print w - 1 "," h - 1}')
  xsend -w root "move:$corner"
  start_outside "$compositor" 20 launch_compositor compositor_up
  # The keyboard focus of the X server goes to the output window now, once, before any client:
  # weston's X backend drops a focus change whose keymap comes in a later read, leaving its keyboard
  # with no window, and the focus never moves again (key and click_at only check it is still there).
  xsend -w "$screen" focus-in focused
  export WAYLAND_DISPLAY="$compositor_runtime/$compositor_socket"
  mkdir -m 700 "$out/runtime"
  export XDG_RUNTIME_DIR="$out/runtime"
  echo "$compositor is up: its output is X window $screen ($(client_size "$screen"))"
}

# start_game_logged PROGRAM: the program on the compositor, its protocol log in $out/wayland.log:
# the titles it gives its windows and where the compositor sends the keyboard and the pointer.
start_game_logged() {
  start_game bash -c 'exec 2>"$0"; exec "$@"' "$out/wayland.log" \
    env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client "$1"
}
titles() { grep -a -o 'xdg_toplevel@[0-9]*\.set_title("[^"]*")' "$out/wayland.log" 2>/dev/null; }
main_title() {
  local first
  first=$(titles | head -n1 | cut -d. -f1)
  [ -n "$first" ] && titles | grep "^$first\." | tail -n1 | sed 's/.*set_title("//; s/")$//'
}
main_title_matches() { [[ "$(main_title)" =~ $1 ]]; }
# holder_title wl_keyboard|wl_pointer: the title of the window the compositor last gave the keyboard
# or the pointer (its enter event), or nothing once it took it away; surfaces are known from the
# requests that made their toplevels.
holder_title() {
  awk -v device="$1" 'function id(kind,   at, rest) { at = index($0, kind "@"); if (!at) return ""
         rest = substr($0, at + length(kind) + 1); match(rest, /^[0-9]+/); return substr(rest, 1, RLENGTH) }
    /\.get_xdg_surface\(new id / { surface_of[id("xdg_surface")] = id("wl_surface") }
    /\.get_toplevel\(new id / { surface_of_top[id("xdg_toplevel")] = surface_of[id("xdg_surface")] }
    /xdg_toplevel@[0-9]+\.set_title\("/ { t = $0; sub(/.*set_title\("/, "", t); sub(/"\)$/, "", t)
                                          title_of[surface_of_top[id("xdg_toplevel")]] = t }
    index($0, " " device "@") && /@[0-9]+\.enter\(/ { holder = id("wl_surface") }
    index($0, " " device "@") && /@[0-9]+\.leave\(/ { holder = "" }
    END { if (holder != "") print title_of[holder] }' "$out/wayland.log"
}
keyboard_on() { [[ "$(holder_title wl_keyboard)" =~ $1 ]]; }
pointer_on() { [[ "$(holder_title wl_pointer)" =~ $1 ]]; }
told_keyboard() { echo "  the keyboard was last with: '$(holder_title wl_keyboard)'"; }
told_pointer() { echo "  the pointer was last over: '$(holder_title wl_pointer)'"; }

# screenshot FILE: the compositor's whole output, as the player sees it.
screenshot() { import -window "$screen" "$1" 2>/dev/null; }
# on_screen X Y W H: the part of the output at (X, Y) of that size, into $out/part.png.
on_screen() { convert "$out/screen.png" -crop "$3x$4+$1+$2" +repage "$out/part.png"; }
# The main window's ground, rows 51 to 53 inside its black edge (rows 50 and 54), is the only pink of its shade.
ground_box() { convert "$1" -fill black +opaque '#FFC8C8' -format '%@' info: 2>/dev/null; }
# game_shown: the main window's client area on the output, left in gx and gy (device pixels, as
# everything on the output; s is the output's scale).
gx="" gy="" s=$compositor_scale
game_shown() {
  screenshot "$out/screen.png" || return 1
  local box
  box=$(ground_box "$out/screen.png")
  [[ "$box" == $((298 * s))x$((3 * s))+* ]] || return 1
  IFS='x+' read -r _ _ gx gy <<<"$box"
  gx=$((gx - s)) gy=$((gy - 51 * s))
}
# new_pink NOW BEFORE: the box around the pixels of the About box's title pink in NOW that were
# not that pink in BEFORE, as WxH+X+Y (0x0 when there are none).
new_pink() {
  convert "$1" -fill black +opaque '#FF0080' \( "$2" -fill white +opaque '#FF0080' -fill black -opaque '#FF0080' \) \
    -compose multiply -composite -format '%@' info: 2>/dev/null
}
# sky_red: the red of the sky at (95, 2) of the client area, which is the position plus one.
sky_red() {
  screenshot "$out/screen.png" &&
    printf '%d' "0x$(pixel "$out/screen.png" $((gx + 95 * s)) $((gy + 2 * s)) | cut -c1-2)"
}
shows_position() { [ "$(sky_red)" = $(($1 + 1)) ]; }

# key KEY...: real keys to the compositor's window, which passes them to the window it has active.
key() {
  local words=() k
  for k in "$@"; do words+=("key:$k"); done
  xsend -w "$screen" focused "${words[@]}"
}
# click_at X Y BUTTON: a press and release at (X, Y) of the output.
click_at() { xsend -w "$screen" focused "move:$1,$2" "click:$3"; }
