#!/usr/bin/env bash
# Makes the Wine prefix the Windows tests run in: created quietly, Japanese fonts mapped to IPAPGothic.
# Usage: make_wine_prefix.sh PREFIX WINE [DPI]
set -euo pipefail
source "$(dirname "$0")/font_replacements.sh"
prefix=$1
wine=$2
dpi=${3:-96}
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)

export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$prefix"
# One server kept alive across the test binaries makes each start in a tenth of a second. Wine's
# own services start here too, on /dev/null, so no test's output pipe is held open by them.
# A server left from an earlier run or from the unit tests' listing is ended first.
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w
"$wineserver" -p60 </dev/null >/dev/null 2>&1
# The unit tests' listing may have made the prefix already.
[ -f "$prefix/system.reg" ] || "$wine" wineboot -i </dev/null >/dev/null 2>&1

map_japanese_faces "$wine" IPAPGothic "$prefix/japanese-fonts.reg"
# The desktop's scale, as a player's display settings would set it.
"$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f </dev/null >/dev/null 2>&1
echo "Wine prefix ready: $prefix ($dpi DPI)"
