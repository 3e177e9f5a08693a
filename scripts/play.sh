#!/usr/bin/env bash
# Sets up, builds and starts the game on the Linux desktop: only what the Qt game needs, no tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh play
cmake --preset play >/dev/null
cmake --build --preset play --target nuberapo
exec build/play/src/nuberapo
