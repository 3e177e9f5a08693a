#!/usr/bin/env bash
# Builds the bare peer page and measures the browser build in headless Chromium.
# usage: bench/web/run.sh [BUILD_DIR] [RUNS] [OTHER_PAGE_DIR...]
#   BUILD_DIR: a built web preset, build/web by default; each OTHER_PAGE_DIR (the page folder of an older
#   build, say) takes its turn in the same interleaved rounds.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build/web}
runs=${2:-21}
shift $(( $# < 2 ? $# : 2 ))
bare=$(mktemp -d)
trap 'rm -rf "$bare"' EXIT
cp "$here/bare/index.html" "$bare/"
# The smallest module that can draw: no runtime, no JS glue, just memory and one function.
NODE_PATH=${NODE_PATH:-/usr/share/nodejs} emcc -O2 --no-entry -sSTANDALONE_WASM -sINITIAL_MEMORY=131072 \
  -sTOTAL_STACK=16384 "$here/bare/bare.c" -o "$bare/bare.wasm"
echo "bare.wasm: $(stat -c %s "$bare/bare.wasm") bytes; nuberapo.wasm: $(stat -c %s "$build/page/nuberapo.wasm") bytes;" \
     "nuberapo.js: $(stat -c %s "$build/page/nuberapo.js") bytes"
node "$here/measure.mjs" "$build/page" "$bare" "$runs" "$@"
