# Shared by the Windows end-to-end tests: the X helpers, plus the .exe started under Wine.
source "$(dirname "${BASH_SOURCE[0]}")/../x_helpers.sh"

# start_wine_game EXE PREFIX WINE OUTDIR: skips without a display, then runs the .exe in that
# prefix and waits for its main window, left in `game`. Screenshots and output go to a folder of
# this test's own under OUTDIR; the prefix's wineserver, and every Wine process with it, is
# stopped when the test ends, pass or fail.
start_wine_game() {
  skip_without_display xdotool
  out=$4/$(basename "$0" .sh)
  rm -rf "$out"
  mkdir -p "$out"
  export WINEPREFIX=$2 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  wineserver=$(dirname "$3")/wineserver
  [ -x "$wineserver" ] || wineserver=$(command -v wineserver) || fail "no wineserver next to $3 or on PATH"
  at_exit '"$wineserver" -k 2>/dev/null; "$wineserver" -w 2>/dev/null'
  ensure_window_manager 20
  start_game "$3" "$1"
  await_window game 60 "the game window" '^20 \[0/250\]$'
}
