#!/usr/bin/env bash
# A picture file dropped onto the window from a file manager (by the XDND
# protocol) is loaded: from another folder, with a blank in its name.
source "$(dirname "$0")/lib.sh"
smoke_setup "$1"

mkdir -p "$SMOKE_DIR/elsewhere"
smoke_checkerboard "$SMOKE_DIR/elsewhere/my picture.bmp"
smoke_start
smoke_wait_for_shot start '[ "$(smoke_picture start)" = none ]'
smoke_drop "$SMOKE_DIR/elsewhere/my picture.bmp"

read -r win_w win_h <<< "$(smoke_window_size)"
smoke_wait_for_shot dropped \
  'read -r bx by bw bh <<< "$(smoke_picture dropped)"; [ "${bw:-0}" -gt $(( win_w / 2 )) ] && [ "${bh:-0}" -gt $(( win_h / 2 )) ]'
# The checkerboard's two colours, through the DAC's six bits.
[ "$(smoke_colours dropped | sed -n '1,2p' | sort | tr '\n' ' ')" = '203,40,40 40,203,40 ' ] ||
  smoke_fail "the window does not show the dropped picture: $(smoke_colours dropped | sed -n '1,3p' | tr '\n' ' ')"

smoke_answer Escape y
smoke_wait_exit
[ "$SMOKE_STATUS" -eq 0 ] || smoke_fail "exit status $SMOKE_STATUS"
