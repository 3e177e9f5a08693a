#!/usr/bin/env bash
# The README's "Speed" table is the summary table of docs/benchmarks.md, copied between the same two
# marker lines. Usage: bench/speed_table.sh [--check | --write]: prints it, checks the README holds
# exactly it (exit 1 where not, with the difference), or writes it into the README.
set -euo pipefail
cd "$(dirname "$0")/.."
begin='<!-- speed table: copied from docs/benchmarks.md by bench/speed_table.sh -->'
end='<!-- end of speed table -->'
between() { awk -v b="$begin" -v e="$end" '$0 == e { inside = 0 } inside { print } $0 == b { inside = 1 }' "$1"; }
table=$(between docs/benchmarks.md)
[ -n "$table" ] || { echo "speed_table.sh: docs/benchmarks.md has no speed table between the markers" >&2; exit 1; }
case "${1:-}" in
  --check)
    if ! diff <(echo "$table") <(between README.md) >&2; then
      echo "speed_table.sh: README.md's speed table is not the one in docs/benchmarks.md (run bench/speed_table.sh --write)" >&2
      exit 1
    fi ;;
  --write)
    grep -qxF "$begin" README.md && grep -qxF "$end" README.md ||
      { echo "speed_table.sh: README.md has no speed table markers" >&2; exit 1; }
    awk -v b="$begin" -v e="$end" -v t="$table" '
      $0 == e { print t; inside = 0 } !inside { print } $0 == b { inside = 1 }' README.md >README.md.new
    mv README.md.new README.md ;;
  "") echo "$table" ;;
  *) echo "usage: bench/speed_table.sh [--check | --write]" >&2; exit 2 ;;
esac
