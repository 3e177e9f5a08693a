#!/usr/bin/env bash
# Builds the Debian source and binary packages from debian/ as a distribution would
# (dpkg-buildpackage in a copy of the source), twice in two folders: the two must be the same
# bytes. Checks the package's fields and file list, that lintian finds nothing to say down to its
# pedantic notes, then unpacks it into a scratch root and plays its binary there: the window must
# come up with its title and close cleanly.
# Usage: check_deb.sh SOURCE-DIR SCRATCH build
#        check_deb.sh SOURCE-DIR SCRATCH play CLOSE-WINDOW-HELPER   (after build)
# Playing needs an X server; without one it is skipped (exit 77).
set -euo pipefail
source_dir=$1 scratch=$2 mode=$3 close_window=${4:-}
fail() { echo "FAIL: $*" >&2; exit 1; }
arch=$(dpkg --print-architecture)
id=io.github.nuberapo.nuberapo

if [ "$mode" = build ]; then
rm -rf "$scratch"
mkdir -p "$scratch"
for tool in dpkg-buildpackage dh lintian; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup.sh test installs it)"
done
dpkg-checkbuilddeps "$source_dir/debian/control" || fail "the build dependencies are not installed: apt-get build-dep ./"

# The files a checkout has, not the build trees beside them.
copy_source() {
  mkdir -p "$1"
  if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
       while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
       xargs -0 cp --parents -t "$1")
  else
    (cd "$source_dir" && tar -c --exclude='./build' --exclude='./build-*' .) | tar -x -C "$1"
  fi
  [ -f "$1/debian/rules" ] || fail "copying the source to $1 lost debian/rules"
}

# Both copies first, so the two builds are of one source even while it is being edited.
for run in one two; do copy_source "$scratch/$run/nuberapo-0.01"; done
for run in one two; do
  tree=$scratch/$run/nuberapo-0.01
  # SOURCE_DATE_EPOCH is left to dpkg, which takes it from debian/changelog.
  (cd "$tree" && env -u SOURCE_DATE_EPOCH DEB_BUILD_OPTIONS="parallel=${CMAKE_BUILD_PARALLEL_LEVEL:-4}" \
     dpkg-buildpackage -us -uc) >"$scratch/$run.log" 2>&1 ||
    { tail -n 40 "$scratch/$run.log"; fail "dpkg-buildpackage failed in $tree"; }
done
for file in nuberapo_0.01.dsc nuberapo_0.01.tar.xz nuberapo_0.01_$arch.deb nuberapo-dbgsym_0.01_$arch.deb; do
  [ -f "$scratch/one/$file" ] || fail "dpkg-buildpackage made no $file: $(ls "$scratch/one")"
  cmp "$scratch/one/$file" "$scratch/two/$file" ||
    fail "$file differs between two builds of the same source$(command -v diffoscope >/dev/null &&
          diffoscope "$scratch/one/$file" "$scratch/two/$file" | head -n 40)"
done
deb=$scratch/one/nuberapo_0.01_$arch.deb

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = nuberapo ] || fail "Package: $(field Package)"
[ "$(field Version)" = 0.01 ] || fail "Version: $(field Version)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
depends=$(field Depends)
# Without a Japanese font every text is boxes, so one must come with the game, not only be advised.
[[ "$depends" == *"fonts-ipafont-gothic | fonts-japanese-gothic"* ]] || fail "Depends lacks the Japanese font: $depends"
# Computed by dpkg-shlibdeps: an empty or hand-written list would miss the Qt libraries.
for lib in libc6 libstdc++6 libqt6widgets6; do
  [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done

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

# The source package and both binary ones, as an upload has them. Lintian refuses nothing as root
# but says so on stderr; what it finds goes to stdout.
findings=$(lintian --pedantic --display-info --fail-on error,warning,info,pedantic \
             "$scratch/one/nuberapo_0.01_$arch.changes" 2>"$scratch/lintian.log") ||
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
# The Japanese name as whatis and apropos index it, and no troff warning where the terminal
# cannot show Japanese.
page_file=$scratch/root/usr/share/man/man6/nuberapo.6.gz
whatis_line=$(lexgrog "$page_file")
[[ "$whatis_line" == *'"nuberapo - ぬべらぽ！ (Nuberapo), '* ]] || fail "lexgrog reads the name as: $whatis_line"
for locale in C C.UTF-8; do
  warnings=$(LANG=$locale LC_ALL=$locale MANWIDTH=80 man -l "$page_file" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man under LANG=$locale warns: $warnings"
done
# Checks the unpacked tree as a software centre sees it: metainfo, its desktop entry, icons.
appstreamcli validate-tree --no-net --strict "$scratch/root" >/dev/null ||
  { appstreamcli validate-tree --no-net --strict "$scratch/root"; fail "AppStream tree check failed"; }
binary=$scratch/root/usr/games/nuberapo
file -b "$binary" | grep -q 'ELF.*executable' || file -b "$binary" | grep -q 'ELF.*pie' ||
  fail "not an ELF program: $(file -b "$binary")"
echo "package OK: $(basename "$deb")"
exit 0
fi

[ "$mode" = play ] && [ -x "$close_window" ] || fail "usage: check_deb.sh SOURCE-DIR SCRATCH build|play CLOSE-WINDOW-HELPER"
binary=$scratch/root/usr/games/nuberapo
[ -x "$binary" ] || fail "no $binary: the build test did not pass"

# A server resetting after the last test's clients left refuses for a moment: ask again.
answers() { for _ in $(seq 30); do xdpyinfo >/dev/null 2>&1 && return; sleep 0.1; done; false; }
if [ -z "${DISPLAY:-}" ] || ! answers; then
  echo "skipped: the package was built and checked, but playing it needs an X server" \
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
echo "the packaged game played and closed"
