# Copy and paste: the clip is taken from one picture, survives loading
# another, replaces every pixel where it is placed, and "U" swaps the paste out
# and in again.
make_picture_bmp a.bmp 1
make_picture_bmp b.bmp 2
DONE=$'1000 0.3\n1600 0.3'
ERROR='40 2'

# Without a picture Copy refuses; Paste before any copy refuses.
run_mode13 'C V'
assert_eq "$(cat dump/tones.txt)" "$ERROR"$'\n'"$ERROR" "tones of C and V at start-up"

run_mode13 'F3 "a.bmp" Enter'
cp dump/vram.bin a.vram
run_mode13 'F3 "b.bmp" Enter'
cp dump/vram.bin b.vram
run_mode13 'F3 "a.bmp" Enter V'
assert_eq "$(cat dump/tones.txt)" "$DONE"$'\n'"$ERROR" "tones of a paste before any copy"
same_frame dump/vram.bin a.vram "a refused paste changed the screen"

# Keys that follow a placement or a yes/no question wait a little: both
# discard the keys already waiting.
# The starting rectangle (50, 50)-(270, 150) is copied from a.bmp, b.bmp is
# loaded, and the clip is pasted one column right of the top-left corner.
PASTE='F3 "a.bmp" Enter C wait 700 Enter wait 100 F3 wait 100 y "b.bmp" Enter V wait 700 Right wait 700 Enter'
run_mode13 "$PASTE"
assert_eq "$(cat dump/tones.txt)" "$DONE"$'\n'"$DONE"$'\n'"$DONE"$'\n'"$DONE" \
  "tones of load, copy, load and paste"
python3 - a.vram b.vram dump/vram.bin <<'PY' || fail "the pasted clip is not a's starting rectangle on b"
import sys
a, b, screen = (open(name, "rb").read() for name in sys.argv[1:])
expected = bytearray(b)
for y in range(101):
    for x in range(221):
        expected[y * 320 + x + 1] = a[(y + 50) * 320 + x + 50]
sys.exit(0 if screen == bytes(expected) else 1)
PY
cp dump/vram.bin pasted.vram

run_mode13 "$PASTE wait 100 U"
same_frame dump/vram.bin b.vram "U after the paste"
run_mode13 "$PASTE wait 100 U U"
same_frame dump/vram.bin pasted.vram "U U after the paste"

# A cancelled copy keeps the old clip: the paste still puts the first one.
run_mode13 'F3 "a.bmp" Enter C wait 700 Enter wait 100 C wait 700 Esc wait 100 F3 wait 100 y "b.bmp" Enter V wait 700 Right wait 700 Enter'
assert_eq "$(sed -n 5p dump/tones.txt)" "$ERROR" "tone of the cancelled copy"
same_frame dump/vram.bin pasted.vram "paste after a cancelled copy"
