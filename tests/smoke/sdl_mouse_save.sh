#!/usr/bin/env bash
# Real mouse clicks in the window place a rectangle and F4 saves it: the left
# button sets the top-left corner, the right button the lower-right one, the
# middle button accepts. The saved file is checked with PIL.
source "$(dirname "$0")/lib.sh"
smoke_setup "$1"

mkdir -p "$SMOKE_DIR/run"
smoke_checkerboard "$SMOKE_DIR/run/smoke_in.bmp"
smoke_start
smoke_load_picture smoke_in.bmp

# press BUTTON X Y: moves to the pixel and holds the button long enough for
# the loop to see it.
press() {
  xdotool mousemove --window "$SMOKE_WINDOW" "$(smoke_pixel_x "$2")" "$(smoke_pixel_y "$3")"
  sleep 0.3
  xdotool mousedown "$1"
  sleep 0.3
  xdotool mouseup "$1"
  sleep 0.3
}

smoke_save_rectangle smoke_out
press 1 40 30
press 3 200 150
press 2 120 90

smoke_saved_rectangle "$SMOKE_DIR/run/smoke_out.BMP" "$SMOKE_DIR/run/smoke_in.bmp" 40 30 161 121

# A key that is no command ends the message (or comes after it, and does
# nothing); once the picture is back, Esc and y quit.
smoke_keys q
smoke_wait_for_shot back 'smoke_colours back | grep -x "40,203,40" > /dev/null'
smoke_answer Escape y
smoke_wait_exit
[ "$SMOKE_STATUS" -eq 0 ] || smoke_fail "exit status $SMOKE_STATUS"
