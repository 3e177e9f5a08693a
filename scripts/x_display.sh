# Sourced by the test commands: where there is no display, starts an X server of its own for the
# tests that need one, and stops it when the sourcing script exits.
xvfb_pid=""
stop_own_display() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    # A server in another mount namespace (a chroot, a container) shows only its abstract socket.
    grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix 2>/dev/null && continue
    # -noreset: the server stays up when a test's last client leaves, instead of refusing for a moment.
    Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    break
  done
  answered=""
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && answered=1 && break; sleep 0.1; done
  # Without it every display test would skip and the run would look green.
  [ -n "$answered" ] || { echo "$0: the X server it started on ${DISPLAY:-no display} never answered" >&2; stop_own_display; exit 1; }
fi
