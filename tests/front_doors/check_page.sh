#!/usr/bin/env bash
# The page scripts/play_web.sh serves, built by the very script it uses (scripts/build_page.sh) in a
# copy of the source: every file README.md lists for build/play-web/page/ and nothing else, each
# kept by the service worker for offline play, whose cache name follows any change to the page.
# Usage: check_page.sh SOURCE-DIR SCRATCH
set -euo pipefail
. "$(dirname "$0")/lib.sh"
need_emscripten
start_scratch "$2"
copy_source "$1" "$scratch/src"
page=$scratch/src/build/play-web/page
build() {
  "$scratch/src/scripts/build_page.sh" >"$scratch/build.log" 2>&1 || { cat "$scratch/build.log"; fail "the page does not build"; }
}
build

listed=$(page_files "$scratch/src/README.md")
[ -n "$listed" ] || fail "README.md has no sentence listing the files of build/play-web/page/"
for file in $listed; do
  [ -s "$page/$file" ] || fail "README.md lists $file, which the build did not make in the page folder"
done
for file in $(ls -A "$page"); do
  grep -qx "$file" <<<"$listed" || fail "the page folder holds $file, which README.md does not list"
done
name=$(cache_name "$page/sw.js")
[ -n "$name" ] || fail "sw.js names no cache: $(head -c 600 "$page/sw.js")"
for file in $listed; do
  # Kept with the digest of the bytes the build made, which is all the worker will keep or serve.
  [ "$file" = sw.js ] || grep -qx "  '$file': '$(sha256sum "$page/$file" | cut -d' ' -f1)',\?" "$page/sw.js" ||
    fail "sw.js does not keep $file, with its digest, for offline play"
done
echo "the page folder holds what README.md lists; offline cache $name"

build
[ "$(cache_name "$page/sw.js")" = "$name" ] || fail "a build with nothing changed renamed the offline cache"

# A file copied into the page as it is, one linked into nuberapo.js (where comments do not reach, so
# its code changes), and a part of page.js, which is joined and minified on the way, comments dropped.
changes=("platform/web/index.html|\$a <!-- changed -->"
         "platform/web/library.js|0,/!!Module\['page'\];/s//!!Module['page'] \&\& true;/"
         "platform/web/page_touch.js|s/}, 400);/}, 401);/")
for change in "${changes[@]}"; do
  changed=${change%%|*}
  cp "$scratch/src/$changed" "$scratch/before"
  sed -i "${change#*|}" "$scratch/src/$changed"
  ! cmp -s "$scratch/before" "$scratch/src/$changed" || fail "the test's change to $changed no longer applies"
  build
  now=$(cache_name "$page/sw.js")
  [ -n "$now" ] && [ "$now" != "$name" ] || fail "after $changed changed, sw.js still names the cache $name"
  echo "$changed changed: offline cache $now"
  name=$now
done
