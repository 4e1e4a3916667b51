# F4: the whole screen and rectangles saved as 8-bit BMP files, checked with an
# independent decoder (python3-pil) and read back with F3.
PYTHON=/usr/bin/python3
[ -x "$PYTHON" ] || PYTHON=python3
"$PYTHON" -c 'import PIL' 2> /dev/null || fail "python3-pil is needed"

# The picture to save, written by PIL: colours that are not multiples of 4, so
# the file shows the colour table's 6-bit values shifted left by 2.
"$PYTHON" - <<'PY'
from PIL import Image
image = Image.new("P", (320, 200))
image.putdata([(x * 3 + y * 7) % 256 for y in range(200) for x in range(320)])
image.putpalette([v for i in range(256) for v in (i, 255 - i, (i * 7 + 3) % 256)])
image.save("in.bmp")
PY

# compare_bmp FILE X Y W H: FILE holds the rectangle of in.bmp at (X, Y), W x H,
# in the colours of dump/dac.bin times 4.
compare_bmp() {
  "$PYTHON" - "$@" <<'PY' || fail "$1 differs from the picture"
import sys
from PIL import Image
name, x, y, w, h = sys.argv[1], *map(int, sys.argv[2:])
saved, source = Image.open(name), Image.open("in.bmp")
assert saved.format == "BMP" and saved.mode == "P", (saved.format, saved.mode)
assert saved.size == (w, h), saved.size
expected = source.crop((x, y, x + w, y + h))
assert list(saved.getdata()) == list(expected.getdata()), "pixels"
dac = open("dump/dac.bin", "rb").read()
assert saved.getpalette()[:768] == [v * 4 for v in dac], "colours"
assert saved.getpalette()[:768] == [v & 0xFC for v in source.getpalette()[:768]], "colours of in.bmp"
PY
}

LOAD='F3 wait 1 "in.bmp" Enter wait 1'

# The entire screen.
run_mode13 "$LOAD F4 wait 1 E \"out\" Enter wait 100 x"
assert_contains dump/transcript.txt "Image succesfully saved to out.BMP"
assert_eq "$(file_size out.BMP)" 65078 "size of the whole screen"
compare_bmp out.BMP 0 0 320 200
assert_eq "$(cat dump/mode.txt)" 13h "mode after saving"
assert_eq "$(tail -n 2 dump/tones.txt)" $'1000 0.3\n1600 0.3' "tones of the save"
cp dump/vram.bin picture.bin
cp dump/dac.bin colours.bin

# A rectangle placed with the mouse: the left button sets the top-left corner,
# the right one the lower-right corner. 31 columns make rows of 32 bytes.
MOUSE_RECT='mouse 10 20 press left wait 20 release left wait 20 mouse 40 35 press right wait 20 release right wait 20 Enter'
run_mode13 "$LOAD F4 wait 1 R \"part\" Enter $MOUSE_RECT wait 20 x"
assert_contains dump/transcript.txt "Image succesfully saved to part.BMP"
assert_eq "$(file_size part.BMP)" $(( 1078 + 32 * 16 )) "size of the rectangle"
compare_bmp part.BMP 10 20 31 16
cmp -s dump/vram.bin picture.bin || fail "the picture changed by placing a rectangle"

# A rectangle placed with the keyboard alone, one pixel in from every edge.
run_mode13 "$LOAD F4 wait 1 r \"keys.bmp\" Enter wait 20 Right wait 20 Down wait 20 4 wait 20 Shift+Up wait 20 Enter wait 20 x" --no-mouse
compare_bmp keys.bmp 1 1 318 198

# Read back with F3: the whole screen comes back as it was; a rectangle loads at
# the top-left corner of a black screen.
run_mode13 'F3 wait 1 "out.bmp" Enter wait 1'
cmp -s dump/vram.bin picture.bin || fail "out.BMP does not load the saved pixels"
cmp -s dump/dac.bin colours.bin || fail "out.BMP does not load the saved colours"
run_mode13 'F3 wait 1 "part.bmp" Enter wait 1'
"$PYTHON" - <<'PY' || fail "part.BMP does not load at the top-left corner"
screen = open("dump/vram.bin", "rb").read()
saved = open("picture.bin", "rb").read()
for y in range(200):
    for x in range(320):
        inside = x < 31 and y < 16
        expected = saved[(y + 20) * 320 + x + 10] if inside else 0
        assert screen[y * 320 + x] == expected, (x, y)
PY

# An existing name is refused, wildcards included, until a new one is typed.
cp out.BMP before.bin
run_mode13 "$LOAD F4 wait 1 E \"OUT\" Enter \"o?t.bmp\" Enter \"fresh\" Enter wait 100 x"
assert_contains dump/transcript.txt "File OUT.BMP already exists... Choose another name."
assert_contains dump/transcript.txt "File o?t.bmp already exists... Choose another name."
cmp -s out.BMP before.bin || fail "an existing file was overwritten"
compare_bmp fresh.BMP 0 0 320 200

# Escape in the rectangle: nothing is written, the error tone sounds.
run_mode13 "$LOAD F4 wait 1 R \"never\" Enter wait 100 Esc wait 20 x"
assert_contains dump/transcript.txt "Image not saved"
assert_eq "$(tail -n 1 dump/tones.txt)" "40 2" "tone of a cancelled save"
[ ! -e never.BMP ] || fail "a cancelled save wrote a file"
cmp -s dump/vram.bin picture.bin || fail "the picture changed by a cancelled save"

# Nothing to save before a picture is loaded.
run_mode13 'F4 wait 100 x'
assert_contains dump/transcript.txt "No image on screen"
assert_eq "$(cat dump/mode.txt)" 13h "mode after the refusal"
assert_eq "$(cat dump/tones.txt)" "" "tones of the refusal"
