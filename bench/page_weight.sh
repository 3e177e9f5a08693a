#!/usr/bin/env bash
# What the browser page weighs as a server sends it: each file of the page folder compressed with
# gzip -9, and the total. Usage: bench/page_weight.sh [page folder, default build/web/page]
set -euo pipefail
cd "$(dirname "$0")/.."
page=${1:-build/web/page}
[ -f "$page/nuberapo.wasm" ] || { echo "page_weight.sh: no page in $page; build it first (cmake --workflow --preset web)" >&2; exit 1; }
total=0
printf '%-16s %9s %9s\n' file bytes gzip
for f in "$page"/*; do
  [ -f "$f" ] || continue
  bytes=$(stat -c %s "$f")
  packed=$(gzip -9c "$f" | wc -c)
  total=$((total + packed))
  printf '%-16s %9d %9d\n' "$(basename "$f")" "$bytes" "$packed"
done
awk -v t="$total" 'BEGIN { printf "total, gzip: %d bytes = %.1f KiB\n", t, t / 1024 }'
