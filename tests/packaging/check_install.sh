#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the menu entry, icons and AppStream
# entry land where desktops look for them and name each other correctly.
# Usage: check_install.sh BUILD-DIR SCRATCH APP-ID HAS-BINARY(0|1)
set -euo pipefail
build=$1 scratch=$2 id=$3 has_binary=$4
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$scratch"
cmake --install "$build" --prefix "$scratch" --component game >/dev/null

desktop=$scratch/share/applications/$id.desktop
metainfo=$scratch/share/metainfo/$id.metainfo.xml
expected=("$desktop" "$metainfo" "$scratch/share/doc/nuberapo/copyright")
for size in 32 64 128 256; do expected+=("$scratch/share/icons/hicolor/${size}x${size}/apps/$id.png"); done
[ "$has_binary" = 1 ] && expected+=("$scratch/bin/nuberapo")
for f in "${expected[@]}"; do [ -f "$f" ] || fail "not installed: ${f#"$scratch"/}"; done
if [ "$has_binary" = 1 ]; then [ -x "$scratch/bin/nuberapo" ] || fail "bin/nuberapo is not executable"; fi

desktop-file-validate "$desktop"
appstreamcli validate --no-net --strict "$metainfo" >/dev/null || appstreamcli validate --no-net --strict "$metainfo"

# The three files point at each other by name; a typo in one leaves a menu entry without
# an icon or a software centre page that launches nothing.
key() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(key Icon)" = "$id" ] || fail "Icon=$(key Icon), expected $id"
[ "$(key Exec)" = nuberapo ] || fail "Exec=$(key Exec), expected nuberapo"
grep -q "<id>$id</id>" "$metainfo" || fail "metainfo id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "metainfo launchable does not name $id.desktop"
echo "install tree OK"
