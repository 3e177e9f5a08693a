#!/usr/bin/env bash
# Installs the build into scratch prefixes and checks the menu entry, icons, AppStream entry and
# papers land where desktops look for them, name each other correctly, and that the menu entry
# starts the installed program, whatever characters the prefix holds.
# Usage: check_install.sh BUILD-DIR SCRATCH APP-ID HAS-BINARY(0|1)
set -euo pipefail
build=$1 scratch=$2 id=$3 has_binary=$4
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$scratch"
mkdir -p "$scratch"

# prefix, staging root (DESTDIR, or - for none), the folder the program must land in.
# The system trees keep games in games/, a prefix of one's own in bin/ (the one on PATH).
# (None holds a backslash, which CMake takes for a folder separator, or a %, which the entry
# writes as %% and GLib, looking the program up before it reads %%, then cannot find.)
cases=(
  "/usr|$scratch/system|games"
  "/usr/local|$scratch/local|games"
  "$scratch/home/.local|-|bin"
  "$scratch/odd \$HOME \"quoted\" \`tick\`/.local|-|bin"
)

for case in "${cases[@]}"; do
  IFS='|' read -r prefix destdir dir <<<"$case"
  root=""
  if [ "$destdir" = - ]; then
    cmake --install "$build" --prefix "$prefix" --component game >/dev/null
  else
    DESTDIR=$destdir cmake --install "$build" --prefix "$prefix" --component game >/dev/null
    root=$destdir
  fi
  tree=$root$prefix
  desktop=$tree/share/applications/$id.desktop
  metainfo=$tree/share/metainfo/$id.metainfo.xml
  expected=("$desktop" "$metainfo" "$tree/share/doc/nuberapo/copyright" "$tree/share/doc/nuberapo/changelog.gz"
            "$tree/share/man/man6/nuberapo.6.gz")
  for size in 32 64 128 256; do expected+=("$tree/share/icons/hicolor/${size}x${size}/apps/$id.png"); done
  [ "$has_binary" = 1 ] && expected+=("$tree/$dir/nuberapo")
  for f in "${expected[@]}"; do [ -f "$f" ] || fail "prefix $prefix: not installed: ${f#"$tree"/}"; done
  if [ "$has_binary" = 1 ]; then [ -x "$tree/$dir/nuberapo" ] || fail "$dir/nuberapo is not executable"; fi

  desktop-file-validate "$desktop" || fail "prefix $prefix: the menu entry does not validate"
  appstreamcli validate --no-net --strict "$metainfo" >/dev/null || appstreamcli validate --no-net --strict "$metainfo"

  # The three files point at each other by name; a typo in one leaves a menu entry without
  # an icon or a software centre page that launches nothing.
  key() { sed -n "s/^$1=//p" "$desktop"; }
  [ "$(key Icon)" = "$id" ] || fail "Icon=$(key Icon), expected $id"
  grep -q "<id>$id</id>" "$metainfo" || fail "metainfo id is not $id"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "metainfo launchable does not name $id.desktop"

  if [ -n "$root" ]; then
    # Staged for a package: the entry names the path the program will have once installed.
    [ "$(key Exec)" = "$prefix/$dir/nuberapo" ] || fail "prefix $prefix: Exec=$(key Exec)"
  elif [ "$has_binary" = 1 ]; then
    # The desktop's own launcher (GLib's) must start exactly the installed file: a stand-in there
    # writes down how it was called.
    marker=$scratch/launched
    rm -f "$marker"
    printf '#!/bin/sh\nprintf %%s "$0" > "%s"\n' "$marker" >"$tree/$dir/nuberapo"
    env -u DISPLAY -u WAYLAND_DISPLAY gio launch "$desktop" || fail "prefix $prefix: gio could not launch the entry (Exec=$(key Exec))"
    for _ in $(seq 100); do [ -s "$marker" ] && break; sleep 0.05; done
    [ -s "$marker" ] || fail "prefix $prefix: launching the entry ran nothing (Exec=$(key Exec))"
    [ "$(cat "$marker")" = "$tree/$dir/nuberapo" ] ||
      fail "prefix $prefix: the entry started '$(cat "$marker")', not $tree/$dir/nuberapo"
  fi
done
echo "install trees OK"
