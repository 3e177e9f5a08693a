#!/usr/bin/env bash
# Builds the Debian package, checks its fields and file list, unpacks it into a scratch root
# and plays its binary there: the window must come up with its title and close cleanly.
# Lintian must find nothing to say, down to its pedantic notes; a build without the hardening
# flags (the sanitizer build) is excused only the hardening tags.
# Usage: check_deb.sh BUILD-DIR SCRATCH CLOSE-WINDOW-HELPER HARDENED(0|1)
# Without an X server the package is still built and checked; only playing it is skipped (exit 77).
set -euo pipefail
build=$1 scratch=$2 close_window=$3 hardened=$4
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$scratch"
mkdir -p "$scratch"
cpack -G DEB -B "$scratch/out" --config "$build/CPackConfig.cmake" >"$scratch/cpack.log" ||
  { cat "$scratch/cpack.log"; fail "cpack failed"; }
deb=$scratch/out/nuberapo_0.01_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb") in $(ls "$scratch/out")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = nuberapo ] || fail "Package: $(field Package)"
[ "$(field Version)" = 0.01 ] || fail "Version: $(field Version)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
# Installed from the package alone, the texts need a Japanese font.
[[ "$(field Recommends)" == *"fonts-ipafont-gothic | fonts-noto-cjk"* ]] || fail "Recommends: $(field Recommends)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
# Computed by dpkg-shlibdeps: an empty or hand-written list would miss the Qt libraries.
depends=$(field Depends)
for lib in libc6 libstdc++6 libqt6widgets6; do
  [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done

id=io.github.nuberapo.nuberapo
expected="./usr/games/nuberapo
./usr/share/applications/$id.desktop
./usr/share/doc/nuberapo/changelog.gz
./usr/share/doc/nuberapo/copyright
./usr/share/icons/hicolor/128x128/apps/$id.png
./usr/share/icons/hicolor/256x256/apps/$id.png
./usr/share/icons/hicolor/32x32/apps/$id.png
./usr/share/icons/hicolor/64x64/apps/$id.png
./usr/share/man/man6/nuberapo.6.gz
./usr/share/metainfo/$id.metainfo.xml"
actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
[ "$actual" = "$expected" ] || fail "package files differ:
$(diff <(echo "$expected") <(echo "$actual") || true)"

command -v lintian >/dev/null || fail "lintian is not installed (scripts/setup.sh test installs it)"
excused=()
[ "$hardened" = 1 ] || excused=(--suppress-tags hardening-no-bindnow,hardening-no-fortify-functions,hardening-no-relro)
# Lintian refuses nothing as root but says so on stderr; what it finds goes to stdout.
findings=$(lintian --pedantic --display-info --fail-on error,warning,info,pedantic "${excused[@]}" "$deb" 2>"$scratch/lintian.log") ||
  fail "lintian: ${findings:-$(cat "$scratch/lintian.log")}"
[ -z "$findings" ] || fail "lintian: $findings"

dpkg -x "$deb" "$scratch/root"
# The menu finds the game where the package put it, whatever the session's PATH.
exec_line=$(grep '^Exec=' "$scratch/root/usr/share/applications/$id.desktop")
[ "$exec_line" = "Exec=/usr/games/nuberapo" ] || fail "menu entry: $exec_line"
# The manual page says what the game is called, what the keys and the mouse do, and that it takes
# no options.
page=$(LANG=C.UTF-8 MANWIDTH=200 man -l "$scratch/root/usr/share/man/man6/nuberapo.6.gz" 2>&1)
for fact in 'nuberapo - ぬべらぽ！ (Nuberapo)' 'Right arrow' 'Left arrow' 'opens the About box' \
            'takes no options'; do
  grep -qF -- "$fact" <<<"$page" || fail "the manual page does not say '$fact':
$page"
done
# Checks the unpacked tree as a software centre sees it: metainfo, its desktop entry, icons.
appstreamcli validate-tree --no-net --strict "$scratch/root" >/dev/null ||
  { appstreamcli validate-tree --no-net --strict "$scratch/root"; fail "AppStream tree check failed"; }
binary=$scratch/root/usr/games/nuberapo
file -b "$binary" | grep -q 'ELF.*executable' || file -b "$binary" | grep -q 'ELF.*pie' ||
  fail "not an ELF program: $(file -b "$binary")"

# A server resetting after the last test's clients left refuses for a moment: ask again.
answers() { for _ in $(seq 30); do xdpyinfo >/dev/null 2>&1 && return; sleep 0.1; done; false; }
if [ -z "${DISPLAY:-}" ] || ! answers; then
  echo "skipped: package $(basename "$deb") built and checked, but playing it needs an X server" \
    "(DISPLAY=${DISPLAY:-unset})"
  exit 77
fi
command -v xdotool >/dev/null || { echo "skipped: playing the package needs xdotool, which is not installed"; exit 77; }

# It resets whenever its last client leaves: one connection held for the run keeps that away.
hold=""
for _ in $(seq 50); do
  xprop -root -spy _NET_SUPPORTING_WM_CHECK >"$scratch/hold" 2>&1 &
  hold=$!
  sleep 0.2
  kill -0 "$hold" 2>/dev/null && break
done
kill -0 "$hold" 2>/dev/null || fail "could not keep a connection to the X server on $DISPLAY: $(cat "$scratch/hold")"
trap 'kill "$hold" 2>/dev/null || true' EXIT

# Run from elsewhere, so nothing can come from the build tree.
cd "$scratch"
# The suppressions matter only in a sanitizer build, where the packaged binary is instrumented.
env -u QT_QPA_PLATFORM LANG=C.UTF-8 LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan_suppressions.txt" \
  "$binary" 2>"$scratch/game.log" &
pid=$!
trap 'kill "$pid" "$hold" 2>/dev/null || true' EXIT
window=""
deadline=$((SECONDS + 30))
while [ -z "$window" ]; do
  kill -0 "$pid" 2>/dev/null || { cat "$scratch/game.log"; fail "the game ended before its window showed"; }
  [ $SECONDS -lt $deadline ] || fail "no window titled '20 [0/250]' within 30 s"
  window=$(xdotool search --all --pid "$pid" --name '^20 \[0/250\]$' 2>/dev/null | head -n1 || true)
  [ -n "$window" ] || sleep 0.2
done

# A dock knows the running game for the menu entry's by its WM_CLASS.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$scratch/root/usr/share/applications/$id.desktop")
[ -n "$wm_class" ] || fail "the menu entry has no StartupWMClass"
xprop -id "$window" WM_CLASS | grep -q "= \"$wm_class\", \"$wm_class\"$" ||
  fail "the window's $(xprop -id "$window" WM_CLASS) is not the entry's StartupWMClass=$wm_class"

"$close_window" "$window"
deadline=$((SECONDS + 15))
while kill -0 "$pid" 2>/dev/null; do
  [ $SECONDS -lt $deadline ] || fail "the game did not end within 15 s of closing its window"
  sleep 0.1
done
trap 'kill "$hold" 2>/dev/null || true' EXIT
rc=0
wait "$pid" || rc=$?
[ "$rc" = 0 ] || { cat "$scratch/game.log"; fail "the game exited with $rc"; }
echo "package OK: $(basename "$deb")"
