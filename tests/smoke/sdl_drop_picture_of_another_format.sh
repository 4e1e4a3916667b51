#!/usr/bin/env bash
# A PNG dropped onto the window is converted and loaded: the checkerboard's
# two colours on the screen (200 rounded to the nearest shown 6-bit value,
# 199), the PNG's name in the title; a file that is no
# picture leaves the screen and says why in the title.
source "$(dirname "$0")/lib.sh"
smoke_setup "$1"

mkdir -p "$SMOKE_DIR/elsewhere"
smoke_checkerboard "$SMOKE_DIR/elsewhere/board.bmp"
smoke_python 'import sys; from PIL import Image; Image.open(sys.argv[1]).convert("RGB").save(sys.argv[2])' \
  "$SMOKE_DIR/elsewhere/board.bmp" "$SMOKE_DIR/elsewhere/my board.png"
rm "$SMOKE_DIR/elsewhere/board.bmp"
printf 'not a picture' > "$SMOKE_DIR/elsewhere/notes.jpg"
smoke_start
smoke_wait_for_shot start '[ "$(smoke_picture start)" = none ]'
smoke_drop "$SMOKE_DIR/elsewhere/my board.png"

read -r win_w win_h <<< "$(smoke_window_size)"
smoke_wait_for_shot dropped \
  'read -r bx by bw bh <<< "$(smoke_picture dropped)"; [ "${bw:-0}" -gt $(( win_w / 2 )) ] && [ "${bh:-0}" -gt $(( win_h / 2 )) ]'
[ "$(smoke_colours dropped | sed -n '1,2p' | sort | tr '\n' ' ')" = '199,40,40 40,199,40 ' ] ||
  smoke_fail "the window does not show the dropped PNG: $(smoke_colours dropped | sed -n '1,3p' | tr '\n' ' ')"

smoke_expect_title "mode13 — my board.png — palette 0"

smoke_drop "$SMOKE_DIR/elsewhere/notes.jpg"
smoke_expect_title "mode13 — my board.png — palette 0 — notes.jpg: not a picture of a known format"
smoke_shot after-notes
[ "$(smoke_colours after-notes | sed -n '1,2p' | sort | tr '\n' ' ')" = '199,40,40 40,199,40 ' ] ||
  smoke_fail "the picture changed after a failed drop"

smoke_answer Escape y
smoke_wait_exit
[ "$SMOKE_STATUS" -eq 0 ] || smoke_fail "exit status $SMOKE_STATUS"
