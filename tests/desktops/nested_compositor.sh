# Starting and stopping a Wayland compositor nested in the suite's X server (GNOME's mutter, weston, KDE's kwin),
# and playing the program on its output: screenshots, keys and clicks go through the compositor's X window.
# Source it after x_helpers.sh. Afterwards `screen` is that X window, WAYLAND_DISPLAY reaches the
# compositor and the program gets a runtime folder of its own.

compositor_started="" compositor_pid="" screen=""
# The compositor itself, not only what started it: mutter outlives the session bus's runner.
stop_compositor() {
  [ -n "$compositor_pid" ] && kill "$compositor_pid" 2>/dev/null
  [ -n "$compositor_started" ] && kill "$compositor_started" 2>/dev/null && wait "$compositor_started" 2>/dev/null
  compositor_started=""
}

# start_compositor mutter|weston|kwin [ICON]: exits 77 (skipped) only where the compositor is not installed or
# cannot start here, with its own words.
start_compositor() {
  local name=$1 runtime socket=nuberapo-$1 find
  skip_without_display xdotool xwininfo import
  hold_display
  runtime=$(mktemp -d)
  at_exit "rm -rf '$runtime'"
  chmod 700 "$runtime"
  at_exit stop_compositor
  case $name in
    mutter)
      command -v mutter >/dev/null || { echo "skipped: mutter is not installed (scripts/setup.sh installs it)"; exit 77; }
      command -v dbus-run-session >/dev/null || fail "dbus-run-session is not installed"
      # Its own session bus, so it never meets the desktop of whoever runs the tests.
      env -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime" HOME="$runtime" dbus-run-session -- \
        sh -c 'echo $$ >"$0"; exec mutter --wayland --nested --no-x11 --wayland-display "$1"' \
        "$out/compositor.pid" "$socket" >"$out/$name.log" 2>&1 &
      find=(--pid)  # its output window carries its process id, and no class
      ;;
    weston)
      command -v weston >/dev/null || { echo "skipped: weston is not installed (scripts/setup.sh installs it)"; exit 77; }
      env -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime" sh -c 'echo $$ >"$0"; exec "$@"' "$out/compositor.pid" weston --backend=x11-backend.so --use-pixman \
        --width=640 --height=360 --socket="$socket" --config="$x_helpers_dir/wayland/weston.ini" --idle-time=0 \
        >"$out/$name.log" 2>&1 &
      find=(--class '^Weston Compositor$')
      ;;
    kwin)
      command -v kwin_wayland >/dev/null || { echo "skipped: kwin_wayland is not installed (scripts/setup.sh installs it)"; exit 77; }
      # It finds a window's icon through the desktop entry its app_id names, as once installed.
      local data=$runtime/data
      mkdir -p "$data/applications" "$data/icons/hicolor/32x32/apps"
      [ -f "${2:-}" ] || fail "no icon to install for kwin: '${2:-}'"
      # The menu icon is named by the application's id, as its desktop entry is.
      local id
      id=$(basename "$2" .png)
      cp "$x_helpers_dir/../packaging/$id.desktop" "$data/applications/"
      cp "$2" "$data/icons/hicolor/32x32/apps/$id.png"
      # The installed binary carries a capability that makes it refuse to run as root; a copy does not.
      cp "$(command -v kwin_wayland)" "$runtime/kwin_wayland"
      env -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime" HOME="$runtime" XDG_DATA_DIRS="$data:/usr/share" \
        dbus-run-session -- sh -c 'echo $$ >"$0"; exec "$1" --x11-display "$DISPLAY" --socket "$2" --width 800 --height 600 --no-lockscreen' \
        "$out/compositor.pid" "$runtime/kwin_wayland" "$socket" >"$out/$name.log" 2>&1 &
      find=(--pid)
      ;;
    *) fail "start_compositor: no compositor called $name" ;;
  esac
  compositor_started=$!
  local deadline=$(($(date +%s) + 20))
  until [ -S "$runtime/$socket" ] && [ -s "$out/compositor.pid" ] &&
    screen=$(xdotool search --onlyvisible "${find[@]}" $([ "${find[0]}" = --pid ] && cat "$out/compositor.pid") 2>/dev/null | head -n1) &&
    [ -n "$screen" ]; do
    [ -s "$out/compositor.pid" ] && compositor_pid=$(cat "$out/compositor.pid")
    if ! kill -0 "$compositor_started" 2>/dev/null || [ "$(date +%s)" -ge "$deadline" ]; then
      echo "skipped: $name cannot start nested in the X server here:"
      tail -n 5 "$out/$name.log" | sed "s/^/  $name: /"
      exit 77
    fi
    sleep 0.05
  done
  compositor_pid=$(cat "$out/compositor.pid")
  export WAYLAND_DISPLAY="$runtime/$socket"
  mkdir -m 700 "$out/runtime"
  export XDG_RUNTIME_DIR="$out/runtime"
  echo "$name is up: its output is X window $screen ($(client_size "$screen"))"
}

# screenshot FILE: the compositor's whole output, as the player sees it.
screenshot() { import -window "$screen" "$1" 2>/dev/null; }
# on_screen X Y W H: the part of the output at (X, Y) of that size, into $out/part.png.
on_screen() { convert "$out/screen.png" -crop "$3x$4+$1+$2" +repage "$out/part.png"; }
# The main window's ground, rows 52 to 54 inside the frame's black edge, is the only pink of its shade.
ground_box() { convert "$1" -fill black +opaque '#FFC8C8' -format '%@' info: 2>/dev/null; }
# game_at: the main window's client area on the output, left in gx and gy.
gx="" gy=""
game_shown() {
  screenshot "$out/screen.png" || return 1
  local box
  box=$(ground_box "$out/screen.png")
  [[ "$box" == 298x3+* ]] || return 1
  IFS='x+' read -r _ _ gx gy <<<"$box"
  gx=$((gx - 1)) gy=$((gy - 52))
}
# sky_red: the red of the sky at (95, 2) of the client area, which is the position plus one.
sky_red() {
  screenshot "$out/screen.png" && printf '%d' "0x$(pixel "$out/screen.png" $((gx + 95)) $((gy + 2)) | cut -c1-2)"
}
shows_position() { [ "$(sky_red)" = $(($1 + 1)) ]; }

# key KEY...: real keys to the compositor's window, which passes them to the window it has active.
key() {
  local words=() k
  for k in "$@"; do words+=("key:$k"); done
  xsend -w "$screen" focus-in focused "${words[@]}"
}
# click_at X Y BUTTON: a press and release at (X, Y) of the output.
click_at() { xsend -w "$screen" focus-in "move:$1,$2" "click:$3"; }
