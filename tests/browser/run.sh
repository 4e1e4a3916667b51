#!/usr/bin/env bash
# The browser tests: installs puppeteer-core from package-lock.json when it is
# missing or out of date, then runs one test file (page.test.mjs unless named)
# in Debian's Chromium.
# usage: tests/browser/run.sh WEB_BUILD_DIR MODE13_BINARY [TEST_FILE]
# Exits 77 (skipped) when the page is not built or Chromium cannot start.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
web_build=$(cd "${1:?web build folder}" 2> /dev/null && pwd || true)
if [ -z "$web_build" ] || [ ! -f "$web_build/mode13.wasm" ]; then
  echo "SKIP: the page is not built in ${1}: run make web (make test does)"
  exit 77
fi
cd "$here"
if [ ! -d node_modules/puppeteer-core ] || [ package-lock.json -nt node_modules/.installed ]; then
  command -v npm > /dev/null || { echo "error: npm is needed (it comes with Node.js)" >&2; exit 1; }
  npm ci --no-audit --no-fund --loglevel=error
  touch node_modules/.installed
fi
MODE13_WEB_BUILD=$web_build MODE13=$2 exec node "${3:-page.test.mjs}"
