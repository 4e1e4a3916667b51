#!/usr/bin/env bash
# Accented file names typed in the window: the text the window reports is
# UTF-8, the dialog holds code page 437, the file on disk has a UTF-8 name.
# F3 loads café.bmp by its typed name; F4 saves as né.BMP.
source "$(dirname "$0")/lib.sh"
smoke_setup "$1"

mkdir -p "$SMOKE_DIR/run"
smoke_python '
import sys
from PIL import Image
image = Image.new("P", (320, 200))
image.putdata([1 + (x // 8 + y // 8) % 2 for y in range(200) for x in range(320)])
image.putpalette([0, 0, 0, 200, 40, 40, 40, 200, 40] + [0] * 759)
image.save(sys.argv[1])
' "$SMOKE_DIR/run/café.bmp"

smoke_start
smoke_wait_for_shot start '[ "$(smoke_picture start)" = none ]'
smoke_keys F3
xdotool type --delay 60 "café.bmp"
smoke_keys Return
read -r win_w win_h <<< "$(smoke_window_size)"
smoke_wait_for_shot loaded \
  'read -r bx by bw bh <<< "$(smoke_picture loaded)"; [ "${bw:-0}" -gt $(( win_w / 2 )) ]'

smoke_answer F4 e
xdotool type --delay 60 "né"
smoke_keys Return
smoke_wait_bmp "$SMOKE_DIR/run/né.BMP"
cmp -s <(tail -c 64000 "$SMOKE_DIR/run/né.BMP") <(tail -c 64000 "$SMOKE_DIR/run/café.bmp") ||
  smoke_fail "né.BMP holds other pixels than café.bmp"
