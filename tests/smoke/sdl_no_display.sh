#!/usr/bin/env bash
# Without a display the VGA check fails: "not found" on the terminal, a
# non-zero status, no crash, no window waiting unseen. SDL picks its driver
# itself, as on a user's machine: with DISPLAY unset, and with DISPLAY naming
# a server that is not there.
set -euo pipefail
binary=$(realpath "$1")
dir=$(mktemp -d "${TMPDIR:-/tmp}/mode13-smoke.XXXXXX")
trap 'rm -rf "$dir"' EXIT

# A display number nobody serves.
absent=
for number in $(seq 190 289); do
  if [ ! -e "/tmp/.X11-unix/X$number" ] && [ ! -e "/tmp/.X$number-lock" ]; then
    absent=":$number"
    break
  fi
done
[ -n "$absent" ] || { echo "SKIP: no free display number" >&2; exit 77; }

check() {
  local what=$1 status=0
  shift
  (cd "$dir" && env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$@" timeout 20 "$binary" \
    < /dev/null > stdout.txt 2> stderr.txt) || status=$?
  if [ "$status" -eq 0 ] || [ "$status" -ge 124 ]; then
    echo "FAIL ($what): exit status $status" >&2
    cat "$dir/stdout.txt" "$dir/stderr.txt" >&2
    exit 1
  fi
  if ! grep -qx 'VGA card\.*not found' "$dir/stdout.txt"; then
    echo "FAIL ($what): no failed VGA check on the terminal:" >&2
    cat "$dir/stdout.txt" "$dir/stderr.txt" >&2
    exit 1
  fi
}

check "no DISPLAY" -u DISPLAY
check "DISPLAY=$absent without a server" DISPLAY="$absent"
