#!/usr/bin/env bash
# Sets up, builds and starts the game on the Linux desktop.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh play
cmake --preset linux >/dev/null
cmake --build --preset linux --target nuberapo
exec build/linux/src/nuberapo
