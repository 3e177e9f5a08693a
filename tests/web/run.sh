#!/bin/bash
# Runs one file of page tests in one browser; exits 77 (skipped), with the reason, where that browser
# or the npm packages are missing, or (WebKitGTK's MiniBrowser) there is no X display to start it on.
# usage: run.sh PAGE_DIR TEST_FILE [chromium|firefox|webkit] [node --test options...]
set -u
here=$(cd "$(dirname "$0")" && pwd)
page_dir=$1
test_file=$2
browser=${3:-chromium}
shift 3 2>/dev/null || shift $#
skip() { echo "skipped: $*"; exit 77; }
chromium=${CHROMIUM:-/usr/bin/chromium}
firefox=${FIREFOX:-/usr/bin/firefox-esr}
webkit_driver=${WEBKIT_DRIVER:-/usr/bin/WebKitWebDriver}
case "$browser" in
  chromium) [ -x "$chromium" ] || skip "no Chromium at $chromium (scripts/setup.sh installs it)" ;;
  firefox) [ -x "$firefox" ] || skip "no Firefox at $firefox (scripts/setup.sh installs firefox-esr)" ;;
  webkit)
    [ -x "$webkit_driver" ] || skip "no WebKitWebDriver at $webkit_driver (scripts/setup.sh installs webkit2gtk-driver)"
    [ -n "${DISPLAY:-}" ] || skip "WebKitGTK's MiniBrowser has no headless mode and DISPLAY is not set (scripts/test.sh starts an X server)"
    xdpyinfo >/dev/null 2>&1 || skip "WebKitGTK's MiniBrowser cannot open the X display $DISPLAY" ;;
  *) echo "unknown browser $browser" >&2; exit 2 ;;
esac
for package in playwright-core puppeteer-core selenium-webdriver; do
  [ -d "$here/node_modules/$package" ] || skip "$package is not installed (run: npm ci --prefix tests/web)"
done
export NUBERAPO_PAGE_DIR=$page_dir NUBERAPO_BROWSER=$browser CHROMIUM=$chromium FIREFOX=$firefox WEBKIT_DRIVER=$webkit_driver
exec node --test --test-reporter=tap "$@" "$here/$test_file"
