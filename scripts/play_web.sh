#!/usr/bin/env bash
# Sets up and builds the browser version (no tests), then serves it on this machine for a browser to open.
# PORT=N starts the search for a free port at N instead of 8000.
set -euo pipefail
cd "$(dirname "$0")/.."
port=${PORT:-8000}
# Only a plain number reaches the arithmetic below, where bash would run anything else it holds.
[[ "$port" =~ ^[0-9]{1,5}$ ]] && [ "$port" -ge 1 ] && [ "$port" -le 65535 ] ||
  { echo "PORT must be a port number from 1 to 65535, not '$port'" >&2; exit 2; }
scripts/setup.sh web
scripts/build_page.sh
# The first free port from $PORT on, so a second copy or another server does not stop it.
until python3 -c "import socket, sys; socket.socket().bind(('127.0.0.1', int(sys.argv[1])))" "$port" 2>/dev/null; do
  [ "$port" -lt 65535 ] || { echo "no free port from ${PORT:-8000} to 65535" >&2; exit 1; }
  port=$((10#$port + 1))
done
echo "Open http://127.0.0.1:$port/ in a browser to play (Ctrl+C stops the server)."
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/play-web/page
