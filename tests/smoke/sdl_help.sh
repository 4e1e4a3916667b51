#!/usr/bin/env bash
# F1 in the real window: the key summary in text mode, a help page scrolled in
# below its last rows, and back with Esc to the picture exactly as it was.
# Each shot is cut into the 80 x 25 cells of the display area, and every row's
# first and last lit column must be those of its text.
source "$(dirname "$0")/lib.sh"
smoke_setup "$1"

# A picture without black pixels, so that its shot shows the display area.
mkdir -p "$SMOKE_DIR/run"
smoke_python '
import sys
from PIL import Image
image = Image.new("P", (320, 200))
image.putdata([1 + (x // 10 + y // 10) % 2 for y in range(200) for x in range(320)])
image.putpalette([0, 0, 0, 40, 90, 200, 230, 190, 60] + [0] * 759)
image.save(sys.argv[1])
' "$SMOKE_DIR/run/smoke_help.bmp"

# The summary's rows as (first, last) lit columns, 1-based; "-" for an empty row.
summary_rows='1:73 3:50 43:56 3:61 3:54 3:61 43:64 43:64 3:62 - 2:60 3:68 3:66 3:74 3:70 3:72 3:72 3:72 3:72 3:74 3:26 3:44 3:33 - 1:55'
# The palette editor page under the summary's last two rows.
palette_rows='- 1:55 1:73 - 4:72 4:61 4:68 4:71 4:70 4:66 4:45 4:38 - 13:30 11:32 11:42 11:32 11:49 11:32 11:42 11:32 - 4:64 4:48 -'

# check_text SHOT EXPECTED: compares the lit columns of each text row of a shot.
check_text() {
  smoke_python '
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert("L")
x0, y0, w, h = map(int, sys.argv[2].split())
expected = sys.argv[3].split()
lit = [[False] * 80 for _ in range(25)]
dark = 0
for y in range(y0, y0 + h):
    row = (y - y0) * 25 // h
    for x in range(x0, x0 + w):
        if shot.getpixel((x, y)) > 100:
            lit[row][(x - x0) * 80 // w] = True
        else:
            dark += 1
errors = []
for row, want in enumerate(expected):
    columns = [c + 1 for c in range(80) if lit[row][c]]
    got = "%d:%d" % (columns[0], columns[-1]) if columns else "-"
    if got != want:
        errors.append("row %d: lit columns %s, expected %s" % (row + 1, got, want))
if dark < 0.75 * w * h:
    errors.append("only %d of %d pixels are dark" % (dark, w * h))
if errors:
    sys.exit("\n".join(errors))
' "$SMOKE_DIR/$1.png" "$area" "$2"
}

smoke_start
smoke_wait_for_shot start '[ "$(smoke_picture start)" = none ]'
smoke_keys F3
xdotool type --delay 60 "smoke_help.bmp"
smoke_keys Return

# Loaded: the picture fills the display area of the window.
read -r win_w win_h <<< "$(smoke_window_size)"
smoke_wait_for_shot loaded \
  'area=$(smoke_picture loaded); read -r _ _ bw bh <<< "$area"; [ "${bw:-0}" -gt $(( win_w / 2 )) ] && [ "${bh:-0}" -gt $(( win_h / 2 )) ]'
smoke_wait_for_still loaded 300

smoke_keys F1
smoke_wait_for_shot summary 'check_text summary "$summary_rows" 2> /dev/null'
check_text summary "$summary_rows" || smoke_fail "the help summary looks wrong"

smoke_keys p
smoke_wait_for_shot palette_page 'check_text palette_page "$palette_rows" 2> /dev/null'
check_text palette_page "$palette_rows" || smoke_fail "the palette editor page looks wrong"

smoke_keys Escape
smoke_wait_for_shot summary_again 'check_text summary_again "$summary_rows" 2> /dev/null'

smoke_keys Escape
smoke_wait_for_shot back 'cmp -s "$SMOKE_DIR/back.xwd" "$SMOKE_DIR/loaded.xwd"'

smoke_answer Escape y
smoke_wait_exit
[ "$SMOKE_STATUS" -eq 0 ] || smoke_fail "exit status $SMOKE_STATUS"
