#!/bin/bash
# Runs the page tests in headless Chromium; exits 77 (skipped) when Chromium or the npm packages are missing.
# usage: run.sh PAGE_DIR [node --test options...]
set -u
here=$(cd "$(dirname "$0")" && pwd)
page_dir=$1
shift
chromium=${CHROMIUM:-/usr/bin/chromium}
if [ ! -x "$chromium" ]; then
  echo "skipped: no Chromium at $chromium (scripts/setup.sh installs it)"
  exit 77
fi
if [ ! -d "$here/node_modules/playwright-core" ]; then
  echo "skipped: playwright-core is not installed (run: npm ci --prefix tests/web)"
  exit 77
fi
export NUBERAPO_PAGE_DIR=$page_dir CHROMIUM=$chromium
exec node --test --test-reporter=tap "$@" "$here/page.test.mjs"
