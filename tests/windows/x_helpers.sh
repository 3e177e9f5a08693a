# Shared by the Windows end-to-end tests: the X helpers, plus the .exe started under Wine.
source "$(dirname "${BASH_SOURCE[0]}")/../x_helpers.sh"

# start_wine_game EXE PREFIX WINE OUTDIR: skips without a display, then runs the .exe in that
# prefix and waits for its main window, left in `game`.
start_wine_game() {
  skip_without_display
  out=$4
  mkdir -p "$out"
  export WINEPREFIX=$2 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  ensure_window_manager 20
  start_game "$3" "$1"
  wait_for 60 "the game window" has_window '^20 \[0/250\]$'
  game=$(find_window '^20 \[0/250\]$')
}
