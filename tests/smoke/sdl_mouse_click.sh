#!/usr/bin/env bash
# Short clicks, whose press and release reach the window together (as a
# touchpad tap does), count like held buttons: clicks place the corners of
# the F4 rectangle and the middle click accepts it.
source "$(dirname "$0")/lib.sh"
smoke_setup "$1"

mkdir -p "$SMOKE_DIR/run"
smoke_checkerboard "$SMOKE_DIR/run/smoke_in.bmp"
smoke_start
smoke_load_picture smoke_in.bmp

# click BUTTON X Y: moves to the pixel, then presses and releases at once.
click() {
  xdotool mousemove --window "$SMOKE_WINDOW" "$(smoke_pixel_x "$2")" "$(smoke_pixel_y "$3")"
  sleep 0.3
  xdotool click "$1"
  sleep 0.3
}

smoke_save_rectangle clicked
click 1 12 20
click 3 100 59
click 2 50 50
smoke_saved_rectangle "$SMOKE_DIR/run/clicked.BMP" "$SMOKE_DIR/run/smoke_in.bmp" 12 20 89 40

# A key that is no command ends the message (or comes after it, and does
# nothing); once the picture is back, Esc and y quit.
smoke_keys q
smoke_wait_for_shot back 'smoke_colours back | grep -x "40,203,40" > /dev/null'
smoke_answer Escape y
smoke_wait_exit
[ "$SMOKE_STATUS" -eq 0 ] || smoke_fail "exit status $SMOKE_STATUS"
