#!/usr/bin/env bash
# Sets up and builds the browser version, then serves it on this machine for a browser to open.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh web
cmake --preset web >/dev/null
cmake --build --preset web --target nuberapo
port=${PORT:-8000}
# The first free port from $PORT on, so a second copy or another server does not stop it.
until python3 -c "import socket, sys; socket.socket().bind(('127.0.0.1', int(sys.argv[1])))" "$port" 2>/dev/null; do
  port=$((port + 1))
done
echo "Open http://127.0.0.1:$port/ in a browser to play (Ctrl+C stops the server)."
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web/page
