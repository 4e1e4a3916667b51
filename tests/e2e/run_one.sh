#!/usr/bin/env bash
# Runs one end-to-end test script with $MODE13 (the binary), $WORK (a fresh
# scratch directory, the current directory of the run) and the helpers of lib.sh.
set -euo pipefail
script=$1
export MODE13=$2
export E2E_DIR=$(cd "$(dirname "$0")" && pwd)
export WORK=$(mktemp -d "${TMPDIR:-/tmp}/mode13-e2e.XXXXXX")
trap 'status=$?; if [ $status -ne 0 ]; then echo "kept $WORK for inspection" >&2; else rm -rf "$WORK"; fi' EXIT
cd "$WORK"
source "$E2E_DIR/lib.sh"
source "$script"
