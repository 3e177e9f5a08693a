# Shared by the tests that run the .exe under Wine: the X helpers, plus its Wine session and start.
source "$(dirname "${BASH_SOURCE[0]}")/../x_helpers.sh"

# end_wine_session: the prefix's wineserver, and every Wine process with it, ended and waited for.
end_wine_session() { "$wineserver" -k 2>/dev/null || true; "$wineserver" -w 2>/dev/null || true; }
# wine_session PREFIX WINE: the game's Wine in that prefix, in a session of its own: one left from
# before (the prefix's own, a test's before) is ended first, since Wine's desktop process keeps the
# work area and the environment it started with; this one is ended when the test ends.
wine_session() {
  export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  wineserver=$(dirname "$2")/wineserver
  [ -x "$wineserver" ] || wineserver=$(command -v wineserver) || fail "no wineserver next to $2 or on PATH"
  at_exit end_wine_session
  end_wine_session
}

# start_wine_game EXE PREFIX WINE OUTDIR: skips without a display, then runs the .exe in that
# prefix and waits for its main window, left in `game`. Screenshots and output go to a folder of
# this test's own under OUTDIR; the prefix's wineserver, and every Wine process with it, is
# stopped when the test ends, pass or fail.
start_wine_game() {
  skip_without_display xdotool
  out=$4/$(basename "$0" .sh)
  rm -rf "$out"
  mkdir -p "$out"
  wine_session "$2" "$3"
  ensure_window_manager 20
  start_game "$3" "$1"
  await_window game 60 "the game window" '^20 \[0/250\]$'
}
