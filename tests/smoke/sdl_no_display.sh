#!/usr/bin/env bash
# Without a display the VGA check fails: "not found" on the terminal, a
# non-zero status, no crash.
set -euo pipefail
binary=$(realpath "$1")
dir=$(mktemp -d "${TMPDIR:-/tmp}/mode13-smoke.XXXXXX")
trap 'rm -rf "$dir"' EXIT
status=0
(cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 timeout 20 "$binary" \
  > stdout.txt 2> stderr.txt) || status=$?
if [ "$status" -eq 0 ] || [ "$status" -ge 124 ]; then
  echo "FAIL: exit status $status" >&2
  exit 1
fi
if ! grep -qx 'VGA card\.*not found' "$dir/stdout.txt"; then
  echo "FAIL: no failed VGA check on the terminal:" >&2
  cat "$dir/stdout.txt" "$dir/stderr.txt" >&2
  exit 1
fi
