#!/usr/bin/env bash
# The page's benchmark (bench/page_bench.mjs) in Debian's Chromium: idle CPU in
# every waiting state and the speed of smart blur and a GIF load beside the
# native binary. Installs puppeteer-core as the browser tests do.
# usage: bench/page.sh [WEB_BUILD] [MODE13_BINARY] [SECONDS] [PARTS: idle,speed]
set -euo pipefail
source_dir=$(realpath "$(dirname "$0")/..")
web_build=$(realpath "${1:-$source_dir/build-web}")
binary=$(realpath "${2:-$source_dir/build/mode13}")
[ -f "$web_build/mode13.wasm" ] || { echo "the page is not built in $web_build: make web" >&2; exit 1; }
browser_tests="$source_dir/tests/browser"
if [ ! -d "$browser_tests/node_modules/puppeteer-core" ]; then
  (cd "$browser_tests" && npm ci --no-audit --no-fund --loglevel=error && touch node_modules/.installed)
fi
exec node "$source_dir/bench/page_bench.mjs" "$web_build" "$binary" "${3:-10}" "${4:-idle,speed}"
