#!/usr/bin/env bash
# The browser tests: installs puppeteer-core from package-lock.json when it is
# missing or out of date, then runs each *.test.mjs in Debian's Chromium, one
# after another (each starts its own browser).
# usage: tests/browser/run.sh WEB_BUILD_DIR MODE13_BINARY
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
export MODE13_WEB_BUILD=$web_build MODE13=$2
status=0
for file in *.test.mjs; do
  echo "# $file"
  code=0
  node "$file" || code=$?
  # Skipped when the browser cannot start: then every file is.
  [ "$code" -eq 77 ] && exit 77
  [ "$code" -ne 0 ] && status=$code
done
exit $status
