# Shared by the front-door tests: each is given its own scratch folder, which it removes on exit.
fail() { echo "FAIL: $*" >&2; exit 1; }
need_emscripten() {
  command -v em++ >/dev/null 2>&1 || { echo "SKIP: emscripten is not installed (no em++ on PATH)"; exit 77; }
}
# start_scratch DIR: an empty DIR, removed whatever way the test ends.
start_scratch() {
  scratch=$1
  rm -rf "$scratch"
  mkdir -p "$scratch"
  trap 'rm -rf "$scratch"' EXIT
}
# copy_source FROM TO: the source tree as it stands, without its build trees and installed modules.
copy_source() {
  mkdir -p "$2"
  tar -C "$1" --exclude=./build --exclude='./build-*' --exclude=./out --exclude=./.git \
      --exclude=./tests/web/node_modules -cf - . | tar -C "$2" -xf -
}
# page_files README: the files README.md says build/play-web/page/ holds, one a line.
page_files() {
  tr '\n' ' ' <"$1" | grep -o '`build/play-web/page/` ([^)]*)' | grep -o '`[^`]*`' | tr -d '`' | tail -n +2
}
# cache_name SW.JS: the offline cache's name in a built service worker.
cache_name() { sed -n "s/^var CACHE = '\(nuberapo-[0-9a-f]*\)';$/\1/p" "$1"; }
