#!/usr/bin/env bash
# A held key repeats, but its repeats never pile up behind a slow command:
# holding X (mirror) keeps mirroring while it is held, and the screen comes to
# rest soon after the key is let go, instead of mirroring on for every repeat
# the keyboard sent. A loop that takes every key at once still gets every
# repeat: a held arrow moves a corner of the F4 rectangle step by step.
source "$(dirname "$0")/lib.sh"
smoke_setup "$1"

# Four quadrants in four colours, so that every mirror changes the screen.
mkdir -p "$SMOKE_DIR/run"
smoke_python '
import sys
from PIL import Image
image = Image.new("P", (320, 200))
image.putdata([1 + (x >= 160) + 2 * (y >= 100) for y in range(200) for x in range(320)])
image.putpalette([0, 0, 0, 200, 40, 40, 40, 200, 40, 40, 40, 200, 200, 200, 40] + [0] * 753)
image.save(sys.argv[1])
' "$SMOKE_DIR/run/quadrants.bmp"
smoke_start
smoke_load_picture quadrants.bmp
smoke_wait_for_still loaded-still 500
# The first mirror opens the sound device afresh, and its file with it.
smoke_wait_audio_closed
rm -f "$SMOKE_DIR/audio.raw"
smoke_count_tones_start

# The X server's auto-repeat types x about 25 times a second after a delay.
xdotool keydown x
sleep 1.5
xdotool keyup x

tones_released=$(smoke_count_tones)

# The screen comes to rest (however slow the machine), and after the release
# at most the mirror under way and one repeat waiting in the buffer run: each
# mirror beeps. Mirroring on for every repeat sent would be dozens more.
smoke_wait_for_still settle 1500
mirrors=$(smoke_count_tones)
smoke_count_tones_stop
after=$(( mirrors - tones_released ))
[ "$mirrors" -ge 2 ] || smoke_fail "holding x mirrored $mirrors times: the repeats were lost"
[ "$after" -le 3 ] || smoke_fail "$after mirrors ran after the key was let go"
echo "mirrors while x was held: $mirrors; after the release: $after"

# The F4 rectangle starts as the whole screen; Right moves its left edge.
smoke_save_rectangle held
xdotool keydown Right
sleep 2
xdotool keyup Right
sleep 0.3
smoke_keys Return
smoke_wait_bmp "$SMOKE_DIR/run/held.BMP"
width=$(smoke_python '
import sys
from PIL import Image
print(Image.open(sys.argv[1]).size[0])
' "$SMOKE_DIR/run/held.BMP") || smoke_fail "F4 wrote no rectangle"
# After the repeat delay, 2 s give some 30 repeats at the server's 25 a second.
[ "$width" -le 300 ] || smoke_fail "a held Right moved the edge only $(( 320 - width )) times"
echo "steps of a held Right in 2 s: $(( 320 - width ))"

# A key that is no command ends the message (or comes after it, and does
# nothing); once the picture is back, Esc and y quit.
smoke_keys q
smoke_wait_for_shot back 'smoke_colours back | grep -x "40,203,40" > /dev/null'
smoke_answer Escape y
smoke_wait_exit
[ "$SMOKE_STATUS" -eq 0 ] || smoke_fail "exit status $SMOKE_STATUS"
