#!/usr/bin/env bash
# The page builds wherever the source was unpacked: in a folder whose name has a space, and in one
# with a Japanese name, each a copy of the source with its build tree inside (so both paths have it).
# Usage: check_paths.sh SOURCE-DIR SCRATCH
set -euo pipefail
source=$1
. "$(dirname "$0")/lib.sh"
need_emscripten
start_scratch "$2"

folders=("two words" "ぬべらぽのソース")
for folder in "${folders[@]}"; do
  copy=$scratch/$folder/nuberapo
  copy_source "$source" "$copy"
  "$copy/scripts/build_page.sh" >"$scratch/build.log" 2>&1 ||
    { cat "$scratch/build.log"; fail "the page does not build in '$copy'"; }
  for file in nuberapo.js nuberapo.wasm icon-192.png sw.js; do
    [ -s "$copy/build/play-web/page/$file" ] || fail "no $file in the page built in '$copy'"
  done
  [ -n "$(cache_name "$copy/build/play-web/page/sw.js")" ] || fail "the sw.js built in '$copy' names no cache"
  echo "the page builds in '$copy'"
  rm -rf "${scratch:?}/$folder"
done
