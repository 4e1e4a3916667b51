#!/usr/bin/env bash
# Real mouse clicks in the window place a rectangle and F4 saves it: the left
# button sets the top-left corner, the right button the lower-right one, the
# middle button accepts. The saved file is checked with PIL.
source "$(dirname "$0")/lib.sh"
smoke_setup "$1"

# An 8 x 8 checkerboard in two colours, so the picture has no black pixel.
mkdir -p "$SMOKE_DIR/run"
smoke_python '
import sys
from PIL import Image
image = Image.new("P", (320, 200))
image.putdata([1 + (x // 8 + y // 8) % 2 for y in range(200) for x in range(320)])
image.putpalette([0, 0, 0, 200, 40, 40, 40, 200, 40] + [0] * 759)
image.save(sys.argv[1])
' "$SMOKE_DIR/run/smoke_in.bmp"

smoke_start
# The start-up lines, then the black screen of the main loop.
smoke_wait_for_shot start '[ "$(smoke_picture start)" = none ]'
smoke_keys F3
xdotool type --delay 60 "smoke_in.bmp"
smoke_keys Return

# Loaded: the picture fills the letterboxed area of the window.
read -r win_w win_h <<< "$(smoke_window_size)"
smoke_wait_for_shot loaded \
  'read -r bx by bw bh <<< "$(smoke_picture loaded)"; [ "${bw:-0}" -gt $(( win_w / 2 )) ] && [ "${bh:-0}" -gt $(( win_h / 2 )) ]'

# Window point of the centre of picture pixel (X, Y).
window_x() { echo $(( bx + (2 * $1 + 1) * bw / 640 )); }
window_y() { echo $(( by + (2 * $1 + 1) * bh / 400 )); }

# press BUTTON X Y: moves to the pixel and holds the button long enough for
# the loop to see it.
press() {
  xdotool mousemove --window "$SMOKE_WINDOW" "$(window_x "$2")" "$(window_y "$3")"
  sleep 0.3
  xdotool mousedown "$1"
  sleep 0.3
  xdotool mouseup "$1"
  sleep 0.3
}

smoke_keys F4
sleep 0.3
smoke_keys r
xdotool type --delay 60 "smoke_out"
smoke_keys Return
sleep 0.5
press 1 40 30
press 3 200 150
press 2 120 90

for tries in $(seq 100); do
  [ -s "$SMOKE_DIR/run/smoke_out.BMP" ] && break
  sleep 0.1
done
[ -s "$SMOKE_DIR/run/smoke_out.BMP" ] || smoke_fail "F4 wrote no file"
sleep 0.3
smoke_python '
import sys
from PIL import Image
saved, source = Image.open(sys.argv[1]), Image.open(sys.argv[2])
assert saved.size == (161, 121), saved.size
assert list(saved.getdata()) == list(source.crop((40, 30, 201, 151)).getdata()), "pixels"
assert saved.getpalette()[:9] == [0, 0, 0, 200, 40, 40, 40, 200, 40], saved.getpalette()[:9]
' "$SMOKE_DIR/run/smoke_out.BMP" "$SMOKE_DIR/run/smoke_in.bmp" || smoke_fail "the saved rectangle is wrong"

# A key ends the message; Esc and y quit.
smoke_keys x
sleep 0.3
smoke_keys Escape
sleep 0.5
smoke_keys y
smoke_wait_exit
[ "$SMOKE_STATUS" -eq 0 ] || smoke_fail "exit status $SMOKE_STATUS"
