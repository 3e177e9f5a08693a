#!/usr/bin/env bash
# The .exe under Wine where the only fonts besides Wine's own are those in FONT-FOLDERS (one
# Japanese font, maybe a wide Latin one), with the Japanese face names mapped to FACE as a player
# would: every text of the About box shows real glyphs, never a row of boxes, and no label is
# cut, and every label keeps the margin the description leaves to the box's edge, which grows only as
# much as a label needs.
# Usage: wine_fonts_e2e.sh EXE PREFIX WINE OUTDIR FONT-FOLDER[:FONT-FOLDER...] FACE [WIDTHxHEIGHT the box must keep]
set -euo pipefail
exe=$1 prefix=$2 wine=$3 outdir=$4 face=$6 keep=${7:-}
IFS=: read -ra folders <<<"$5"
source "$(dirname "$0")/x_helpers.sh"
source "$(dirname "$0")/font_replacements.sh"
skip_without_display xdotool
for folder in "${folders[@]}"; do
  [ -d "$folder" ] || { echo "skipped: $folder is not installed"; exit 77; }
done
mkdir -p "$outdir"
out=$outdir

# The mapping goes into a session of this test's own, after the one the test before left has ended
# (regedit failed with 1 once, straight after the test before, whose server was not waited for).
wine_session "$prefix" "$wine"
map_japanese_faces "$wine" "$face" "$out/replacements.reg"

# The window manager keeps the machine's fonts; only the game gets the one folder.
ensure_window_manager 20
cat >"$out/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
$(printf '  <dir>%s</dir>\n' "${folders[@]}")
  <cachedir>$out/fontconfig-cache</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
CONF
FONTCONFIG_FILE=$out/fonts.conf start_wine_game "$exe" "$prefix" "$wine" "$out"

click "$game" 150 25 1
await_window about 20 "the About box" '^About ぬべらぽ！$'
wait_for 10 "Label1's pink text" shows_colour "$about" 119x24+64+16 FF0080
shot "$out/about.png" "$about"
framed "$out/wine-about.png" "$about"
IFS=x read -r w h < <(client_size "$about")
echo "About box client area: ${w}x$h"
[ "$w" -ge 263 ] && [ "$h" -ge 89 ] || fail "the About box shrank to ${w}x$h"
[ -z "$keep" ] || [ "${w}x$h" = "$keep" ] || fail "the About box is ${w}x$h, not $keep"

# ink FILE GEOMETRY: "blobs distinct most-common right-most-ink-column" of the text in that region:
# ink is what differs from the box's face colour; a blob is a run of columns with ink.
background=$(pixel "$out/about.png" 4 "$((h - 4))")
ink() {
  convert "$1" -crop "$2" +repage txt:- | awk -v bg="$background" '
    BEGIN { br = fromhex(substr(bg, 1, 2)); bgr = fromhex(substr(bg, 3, 2)); bb = fromhex(substr(bg, 5, 2)) }
    function fromhex(s,   i, n) { n = 0; for (i = 1; i <= length(s); i++) n = n * 16 + index("0123456789ABCDEF", toupper(substr(s, i, 1))) - 1; return n }
    function dist(a, b) { return a > b ? a - b : b - a }
    /^[0-9]/ {
      split($1, xy, "[,:]"); x = xy[1] + 0; y = xy[2] + 0
      split($2, c, "[(),]")
      t = dist(c[2] + 0, br) + dist(c[3] + 0, bgr) + dist(c[4] + 0, bb)
      if (x > maxx) maxx = x; if (y > maxy) maxy = y
      if (t > 150) { bit[x, y] = 1; used[x] = 1; if (x > right) right = x }
    }
    END {
      blobs = 0; key = ""
      for (x = 0; x <= maxx + 1; x++) {
        if (x in used) { col = ""; for (y = 0; y <= maxy; y++) col = col (((x, y) in bit) ? "#" : "."); key = key col "|" }
        else if (key != "") { blobs++; seen[key]++; if (seen[key] > most) most = seen[key]; key = "" }
      }
      distinct = 0; for (k in seen) distinct++
      print blobs, distinct, most + 0, (blobs ? right : -1)
    }'
}
# name | region | what the region holds
regions=(
  "Label1|$((192 - 64))x40+64+16|ぬべらぽ！"
  "Label2|$((w - 192))x24+192+32|Version 0.01"
  "Label3|$((184 - 16))x$((h - 64))+16+64|制作：ぬべらぽ開発チーム"
  "Button1|46x15+195+61|ＯＫ"
)
for r in "${regions[@]}"; do
  IFS='|' read -r name geometry text <<<"$r"
  read -r blobs distinct most right < <(ink "$out/about.png" "$geometry")
  echo "$name \"$text\": $blobs glyph blobs, $distinct distinct, most common x$most, ink to column $right"
  [ "$blobs" -gt 0 ] || fail "$name shows no text"
  # Missing glyphs come out as one box shape repeated.
  [ "$blobs" -lt 2 ] || [ $((most * 2)) -le "$blobs" ] || fail "$name \"$text\" is drawn as boxes ($blobs shapes, $distinct distinct)"
  if [ "$name" = Label2 ]; then
    [ $((w - 192 - right - 1)) -ge 8 ] || fail "Label2's ink ends $((w - 192 - right - 1)) px from the box's right edge, not the 8 described"
    # Grown, the box keeps the description's gap of 8 and no more.
    [ "$w" -eq 263 ] || [ $((192 + right + 1 + 8 + 4)) -ge "$w" ] ||
      fail "the box grew to $w, more than Label2 (ink to $((192 + right))) needs"
  fi
done

activate "$about"
press "$about" Return
wait_for 20 "the About box to close" no_window '^About '
close_and_expect_clean_exit 20 "$game"
echo "PASS"
