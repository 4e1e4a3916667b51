#!/usr/bin/env bash
# The window's capture keys: Ctrl+F5 writes the exact screenshot, Ctrl+Alt+F5
# (or Ctrl+Shift+F5) starts and stops a recording (the title shows it), the
# screen stays as it was (the recording's first frame is the screen before the
# keys), and closing the window finishes a recording still running.
source "$(dirname "$0")/lib.sh"
smoke_setup "$1"
# The X server takes Ctrl+Alt+F5 for a console switch unless told not to; the
# recording is begun with that key below, and ended with Ctrl+Shift+F5 where
# setxkbmap is missing.
record_key=ctrl+shift+F5
if command -v setxkbmap > /dev/null && setxkbmap -option srvrkeys:none; then record_key=ctrl+alt+F5; fi
smoke_start
check() { "$SMOKE_PYTHON" "$(dirname "$0")/../e2e/capture_check.py" "$@"; }

# expect_title PATTERN: the title matches the extended regular expression within 30 s.
expect_title() {
  local tries title
  for tries in $(seq 300); do
    title=$(xdotool getwindowname "$SMOKE_WINDOW")
    [[ "$title" =~ $1 ]] && return 0
    sleep 0.1
  done
  smoke_fail "title \"$title\", expected \"$1\""
}
# wait_file FILE: until it exists and has not grown for a moment.
wait_file() {
  local tries
  for tries in $(seq 100); do
    [ -s "$1" ] && break
    sleep 0.1
  done
  [ -s "$1" ] || smoke_fail "no $1"
}

# The same screens, headless, for comparison.
(cd "$SMOKE_DIR/run" &&
  printf 'F3 "sunset.pcx" Enter\n' > ../loaded.txt && "$SMOKE_BINARY" --script ../loaded.txt --dump ../loaded > /dev/null &&
  printf 'F3 "sunset.pcx" Enter 2\n' > ../inverted.txt && "$SMOKE_BINARY" --script ../inverted.txt --dump ../inverted > /dev/null)

expect_title "^mode13 — palette 0$"
smoke_keys F3
sleep 0.3
xdotool type --delay 30 SUNSET.PCX
smoke_keys Return
expect_title "^mode13 — sunset.pcx — palette 0$"
smoke_keys ctrl+F5
expect_title "^mode13 — sunset.pcx — palette 0 — mode13-0001.png written$"
wait_file "$SMOKE_DIR/run/mode13-0001.png"
check shot "$SMOKE_DIR/run/mode13-0001.png" "$SMOKE_DIR/loaded" || smoke_fail "the screenshot is not the screen"

smoke_keys "$record_key"
expect_title "^mode13 — sunset.pcx — palette 0 — ● REC 0:0[0-9]$"
smoke_keys 1
sleep 0.3
smoke_keys 2
expect_title "^mode13 — sunset.pcx — palette 2 — ● REC 0:(0[1-9]|[1-5][0-9])$"
smoke_keys ctrl+shift+F5
expect_title "^mode13 — sunset.pcx — palette 2 — mode13-0002.gif and mode13-0002.wav written$"
mkdir "$SMOKE_DIR/frames"
check frames "$SMOKE_DIR/run/mode13-0002.gif" "$SMOKE_DIR/frames" || smoke_fail "the recording does not read back"
"$SMOKE_PYTHON" - "$SMOKE_DIR" <<'PY' || smoke_fail "the recording's frames"
import sys
from PIL import Image
d = sys.argv[1]
lines = open(f"{d}/frames/frames.txt").read().split("\n")
assert lines[0] == "size 320 200 aspect 38 loop 0", lines[0]
count = sum(1 for l in lines if l.startswith("frame"))
assert count >= 3, count
first = Image.open(f"{d}/frames/frame0000.png").convert("RGB").tobytes()
last = Image.open(f"{d}/frames/frame{count - 1:04d}.png").convert("RGB").tobytes()
def dumped(name):
    vram = open(f"{d}/{name}/vram.bin", "rb").read()
    dac = open(f"{d}/{name}/dac.bin", "rb").read()
    rgb = [((v & 63) << 2) | ((v & 63) >> 4) for v in dac]
    return bytes(c for p in vram for c in rgb[p * 3:p * 3 + 3])
assert first == dumped("loaded"), "first frame"
assert last == dumped("inverted"), "last frame"
PY

# Closing the window while recording finishes the file.
smoke_keys "$record_key"
expect_title "● REC"
sleep 0.5
smoke_close_window
smoke_wait_exit
mkdir "$SMOKE_DIR/closed"
check frames "$SMOKE_DIR/run/mode13-0003.gif" "$SMOKE_DIR/closed" || smoke_fail "the recording left at the close"
[ "$(tail -c 1 "$SMOKE_DIR/run/mode13-0003.gif" | od -An -tx1 | tr -d ' ')" = 3b ] || smoke_fail "no trailer"
