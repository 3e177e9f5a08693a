#!/usr/bin/env bash
# Sets up and builds the browser version (no tests), then serves it on this machine for a browser to open.
# PORT=N starts the search for a free port at N instead of 8000.
set -euo pipefail
cd "$(dirname "$0")/.."
port=${PORT:-8000}
# Only a plain number goes on, so nothing else PORT holds reaches a command.
[[ "$port" =~ ^[0-9]{1,5}$ ]] && [ "$port" -ge 1 ] && [ "$port" -le 65535 ] ||
  { echo "PORT must be a port number from 1 to 65535, not '$port'" >&2; exit 2; }
scripts/setup.sh web
scripts/build_page.sh
# The server binds the first free port from $PORT on itself and prints the address only once it
# holds it, so a second copy or another server does not stop it.
exec python3 scripts/serve_page.py build/play-web/page "$((10#$port))"
