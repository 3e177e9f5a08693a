#!/usr/bin/env bash
# Builds the browser version's whole page folder, build/play-web/page, without the tests.
# scripts/play_web.sh serves what this builds, and the front-door tests build it with this too.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset play-web >/dev/null
cmake --build --preset play-web
