#!/usr/bin/env bash
# Builds the Debian package, checks its fields and file list, unpacks it into a scratch root
# and plays its binary there: the window must come up with its title and close cleanly.
# Usage: check_deb.sh BUILD-DIR SCRATCH CLOSE-WINDOW-HELPER  (needs DISPLAY)
set -euo pipefail
build=$1 scratch=$2 close_window=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY"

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

id=io.github.nuberapo.Nuberapo
expected="./usr/bin/nuberapo
./usr/share/applications/$id.desktop
./usr/share/doc/nuberapo/copyright
./usr/share/icons/hicolor/128x128/apps/$id.png
./usr/share/icons/hicolor/256x256/apps/$id.png
./usr/share/icons/hicolor/32x32/apps/$id.png
./usr/share/icons/hicolor/64x64/apps/$id.png
./usr/share/metainfo/$id.metainfo.xml"
actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
[ "$actual" = "$expected" ] || fail "package files differ:
$(diff <(echo "$expected") <(echo "$actual") || true)"

dpkg -x "$deb" "$scratch/root"
# Checks the unpacked tree as a software centre sees it: metainfo, its desktop entry, icons.
appstreamcli validate-tree --no-net --strict "$scratch/root" >/dev/null ||
  { appstreamcli validate-tree --no-net --strict "$scratch/root"; fail "AppStream tree check failed"; }
binary=$scratch/root/usr/bin/nuberapo
file -b "$binary" | grep -q 'ELF.*executable' || file -b "$binary" | grep -q 'ELF.*pie' ||
  fail "not an ELF program: $(file -b "$binary")"

# Run from elsewhere, so nothing can come from the build tree.
cd "$scratch"
# The suppressions matter only in a sanitizer build, where the packaged binary is instrumented.
env -u QT_QPA_PLATFORM LANG=C.UTF-8 LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan_suppressions.txt" \
  "$binary" 2>"$scratch/game.log" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
window=""
deadline=$((SECONDS + 30))
while [ -z "$window" ]; do
  kill -0 "$pid" 2>/dev/null || { cat "$scratch/game.log"; fail "the game ended before its window showed"; }
  [ $SECONDS -lt $deadline ] || fail "no window titled '20 [0/250]' within 30 s"
  window=$(xdotool search --all --pid "$pid" --name '^20 \[0/250\]$' 2>/dev/null | head -n1 || true)
  [ -n "$window" ] || sleep 0.2
done

"$close_window" "$window"
deadline=$((SECONDS + 15))
while kill -0 "$pid" 2>/dev/null; do
  [ $SECONDS -lt $deadline ] || fail "the game did not end within 15 s of closing its window"
  sleep 0.1
done
trap - EXIT
rc=0
wait "$pid" || rc=$?
[ "$rc" = 0 ] || { cat "$scratch/game.log"; fail "the game exited with $rc"; }
echo "package OK: $(basename "$deb")"
