#!/usr/bin/env bash
# Sets up, builds and starts the game on the Linux desktop: only what the Qt game needs, no tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh play
cmake --preset play >/dev/null
# Everything the preset makes, menu icons included, so cmake --install works straight after.
cmake --build --preset play
exec build/play/src/nuberapo
