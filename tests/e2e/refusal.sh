# Shared by the tests of a program that cannot start: it must say why in one line on stderr,
# print nothing else and exit 1. Source it with `bin`, `work` and `status` set.

# expect_refusal NAME PATTERN ENV-ARGUMENTS...: runs the program under `env ENV-ARGUMENTS...`;
# a miss sets status to 1 and shows what the program said.
expect_refusal() {
  local name=$1 pattern=$2 rc lines
  shift 2
  env "$@" timeout 20 "$bin" >"$work/out" 2>"$work/err" </dev/null
  rc=$?
  lines=$(wc -l <"$work/err")
  if [ "$rc" -ne 1 ] || [ "$lines" -ne 1 ] || [ -s "$work/out" ] || ! grep -q "$pattern" "$work/err"; then
    echo "FAIL ($name): exit $rc, $lines stderr line(s):" >&2
    cat "$work/err" "$work/out" >&2
    status=1
  else
    echo "ok ($name): $(cat "$work/err")"
  fi
}
