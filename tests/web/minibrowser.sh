#!/bin/bash
# MiniBrowser as WebKitWebDriver starts it, with its pid and how it ended written to
# $NUBERAPO_MINIBROWSER_END ("exit N" or "signal N"): the driver tells the test neither.
# The browser is a child, not exec'd, to see its end; --pdeathsig ends it with this script.
set -u
setpriv --pdeathsig KILL -- "$NUBERAPO_MINIBROWSER" "$@" &
browser=$!
echo "pid $browser" >"$NUBERAPO_MINIBROWSER_END"
# The driver's TERM goes on to the browser, whose end is then still written down.
trap 'kill -TERM "$browser" 2>/dev/null' TERM INT HUP
while :; do
  wait "$browser"
  status=$?
  kill -0 "$browser" 2>/dev/null || break  # else a trapped signal ended the wait, not the browser
done
if [ "$status" -gt 128 ]; then echo "signal $((status - 128))"; else echo "exit $status"; fi >>"$NUBERAPO_MINIBROWSER_END"
exit "$status"
