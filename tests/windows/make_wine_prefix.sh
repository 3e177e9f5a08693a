#!/usr/bin/env bash
# Makes the Wine prefix the Windows tests run in: created quietly, Japanese fonts mapped to IPAPGothic.
# Usage: make_wine_prefix.sh PREFIX WINE [DPI]
set -euo pipefail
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

# Without these, captions and dialogs asking for the Windows Japanese faces show boxes.
reg=$prefix/japanese-fonts.reg
{
  printf '\xff\xfe'
  printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
    '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
    '"ＭＳ Ｐゴシック"="IPAPGothic"' '"MS PGothic"="IPAPGothic"' \
    '"MS UI Gothic"="IPAPGothic"' '"Tahoma"="IPAPGothic"' | iconv -f UTF-8 -t UTF-16LE
} >"$reg"
"$wine" regedit /S "$reg" </dev/null >/dev/null 2>&1
"$wine" reg query 'HKCU\Software\Wine\Fonts\Replacements' /v Tahoma </dev/null 2>/dev/null | grep IPAPGothic >/dev/null ||
  { echo "the font replacements did not reach the prefix" >&2; exit 1; }
# The desktop's scale, as a player's display settings would set it.
"$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f </dev/null >/dev/null 2>&1
echo "Wine prefix ready: $prefix ($dpi DPI)"
