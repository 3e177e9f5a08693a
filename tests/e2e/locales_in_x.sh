#!/usr/bin/env bash
# Under locales that are not UTF-8, the legacy window name (WM_NAME), which some window managers
# read alone, still decodes to the About box's Japanese title, as _NET_WM_NAME does.
set -euo pipefail
bin=$1
source "$(dirname "$0")/../x_helpers.sh"
skip_without_display xdotool xprop
scratch_dir
ensure_window_manager 15

# A private copy of the EUC-JP locale, so the test needs no system locale set up.
locales=$out/locales
mkdir -p "$locales"
euc=""
if command -v localedef >/dev/null && localedef -i ja_JP -f EUC-JP "$locales/ja_JP.eucJP" >/dev/null 2>&1; then
  euc=yes
fi

# WINDOW PROPERTY: the property decoded by xprop in a UTF-8 locale, quotes stripped.
property() { LANG=C.UTF-8 xprop -id "$1" "$2" | sed -n 's/^[^=]*= "\(.*\)"$/\1/p'; }

want='About ぬべらぽ！'
# name | environment of the program
cases=("LANG=C|LANG=C" "LC_ALL=C|LC_ALL=C")
if [ -n "$euc" ]; then
  cases+=("ja_JP.eucJP|LOCPATH=$locales LANG=ja_JP.eucJP" "LC_ALL=ja_JP.eucJP|LOCPATH=$locales LC_ALL=ja_JP.eucJP")
else
  echo "note: cannot make the ja_JP.eucJP locale here (localedef or its sources missing); only C is tried"
fi
for c in "${cases[@]}"; do
  name=${c%%|*}
  read -ra vars <<<"${c#*|}"
  env -u LC_ALL -u LANG "${vars[@]}" "$bin" </dev/null >"$out/game.stdout" 2>"$out/game.stderr" &
  game_pid=$!
  wait_for 15 "the main window under $name" has_window '^20 \[0/250\]$' "$game_pid"
  win=$(find_window '^20 \[0/250\]$' "$game_pid")
  wait_for 15 "the first frame under $name" frame_shows "$win" 10 2 0000FF
  xdotool mousemove --window "$win" 150 20 click 1
  wait_for 15 "the About box under $name" has_window '^About ' "$game_pid"
  about=$(find_window '^About ' "$game_pid")
  net=$(property "$about" _NET_WM_NAME)
  legacy=$(property "$about" WM_NAME)
  echo "$name: WM_NAME $(LANG=C.UTF-8 xprop -id "$about" WM_NAME | sed 's/ = .*//') \"$legacy\", _NET_WM_NAME \"$net\""
  [ "$net" = "$want" ] || fail "under $name _NET_WM_NAME reads \"$net\""
  [ "$legacy" = "$want" ] || fail "under $name WM_NAME reads \"$legacy\", not \"$want\""
  kill "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
done
echo "PASS"
