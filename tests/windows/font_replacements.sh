# Shared by the scripts that set up a Wine prefix's fonts.

# map_japanese_faces WINE FACE REG-FILE: in $WINEPREFIX, the Windows Japanese face names (and Tahoma,
# which Wine's dialogs ask for) stand for FACE, as a player would map them; without this, captions and
# dialogs asking for those faces show boxes. regedit reads the .reg as UTF-16, so the Japanese names
# survive any locale. Fails when the mapping did not reach the prefix.
map_japanese_faces() {
  local wine=$1 face=$2 reg=$3
  {
    printf '\xff\xfe'
    printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
      '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
      "\"ＭＳ Ｐゴシック\"=\"$face\"" "\"MS PGothic\"=\"$face\"" \
      "\"MS UI Gothic\"=\"$face\"" "\"Tahoma\"=\"$face\"" | iconv -f UTF-8 -t UTF-16LE
  } >"$reg"
  "$wine" regedit /S "$reg" </dev/null >/dev/null 2>&1
  "$wine" reg query 'HKCU\Software\Wine\Fonts\Replacements' /v Tahoma </dev/null 2>/dev/null |
    grep -F "$face" >/dev/null || { echo "the font replacements did not reach the prefix" >&2; return 1; }
}
