#!/usr/bin/env bash
# Text stays legible in small windows: where 9-dot cells (720 dots) do not
# fit, the text screen is drawn with 8-dot cells, so at --scale 2 with square
# pixels (640 x 400) the window shows the help screen dot for dot as the
# headless host renders it; in the 4:3 window of 640 x 480 every dot column
# is still there, shown once, with the rows scaled evenly.
source "$(dirname "$0")/lib.sh"
smoke_setup "$1"

# The same help screen, headless.
printf 'F1\n' > "$SMOKE_DIR/help.txt"
"$SMOKE_BINARY" --script "$SMOKE_DIR/help.txt" --shot "$SMOKE_DIR/headless.png" > /dev/null

show_help() {
  smoke_start "$@"
  smoke_keys F1
  smoke_wait_for_shot help '[ "$(smoke_picture help)" != none ]'
  smoke_wait_for_still help 500
  smoke_keys Escape Escape y
  smoke_wait_exit
}

show_help --scale 2 --square-pixels
smoke_python '
import sys
from PIL import Image, ImageChops
shot = Image.open(sys.argv[1]).convert("RGB")
want = Image.open(sys.argv[2]).convert("RGB")
if shot.size != want.size:
    sys.exit("window %s, headless screen %s" % (shot.size, want.size))
box = ImageChops.difference(shot, want).getbbox()
if box:
    sys.exit("the window differs from the headless screen in %s" % (box,))
' "$SMOKE_DIR/help.png" "$SMOKE_DIR/headless.png" || smoke_fail "the 640 x 400 window does not show the text dot for dot"

show_help --scale 2
# Each window column is one column of the text screen (nothing dropped, nothing
# doubled): the column, shrunk to 400 rows, matches the headless one.
smoke_python '
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert("L")
want = Image.open(sys.argv[2]).convert("L")
if shot.size != (640, 480):
    sys.exit("window %s" % (shot.size,))
shrunk = shot.resize((640, 400), Image.BOX)
worst = max(abs(a - b) for a, b in zip(shrunk.getdata(), want.getdata()))
if worst > 100:
    sys.exit("the window differs from the text screen by up to %d levels" % worst)
' "$SMOKE_DIR/help.png" "$SMOKE_DIR/headless.png" || smoke_fail "the 640 x 480 window loses text columns"
