# Pictures of other formats: --convert alone, and a PNG or JPEG named on the
# command line, converted and then loaded as F3 loads a BMP. Pictures made
# with ImageMagick, an encoder independent of ours.

# screen_is_bmp BMP: the dump's screen and colour table are those of the 8-bit
# BMP, placed at the top left, colour 0 elsewhere.
screen_is_bmp() {
  python3 - "$1" dump/vram.bin dump/dac.bin <<'PY' || fail "the screen is not $1"
import struct, sys
bmp, vram, dac = (open(p, "rb").read() for p in sys.argv[1:4])
w, h = struct.unpack_from("<ii", bmp, 18)
offset = struct.unpack_from("<I", bmp, 10)[0]
stride = (w + 3) // 4 * 4
for y in range(200):
    for x in range(320):
        want = bmp[offset + (h - 1 - y) * stride + x] if x < w and y < h else 0
        assert vram[y * 320 + x] == want, (x, y)
for i in range(256):
    b, g, r = bmp[54 + 4 * i: 57 + 4 * i]
    assert dac[3 * i: 3 * i + 3] == bytes((r >> 2, g >> 2, b >> 2)), i
PY
}

bmp_size() {
  python3 -c 'import struct,sys; b=open(sys.argv[1],"rb").read(); print("%d %d %d %d" % (struct.unpack_from("<ii", b, 18) + struct.unpack_from("<HH", b, 26)))' "$1"
}

PYTHON=/usr/bin/python3
[ -x "$PYTHON" ] || PYTHON=python3
convert rose: rose.png
convert -seed 7 -size 800x600 plasma:fractal photo.jpg
"$PYTHON" -c '
from PIL import Image
im = Image.new("RGB", (640, 400))
im.putdata([(250, 40, 10) if (x // 8 + y // 8) % 2 else (10, 20, 200) for y in range(400) for x in range(640)])
im.save("twice.png")' 
convert rose: -colors 64 -compress RLE -type Palette -define bmp:format=bmp3 rose-rle.bmp

# --convert writes an 8-bit BMP the F3 reader takes: a 70 x 46 picture stays
# 70 x 46, an 800 x 600 photo fills the screen, 640 x 400 is halved.
for case in "rose.png 70 46" "photo.jpg 320 200" "twice.png 320 200" "rose-rle.bmp 70 46"; do
  set -- $case
  "$MODE13" --convert "$1" "$1.bmp" 2> err.txt || fail "--convert $1: $(cat err.txt)"
  assert_eq "$(bmp_size "$1.bmp")" "$2 $3 1 8" "size, planes and bits of $1.bmp"
  run_mode13 "F3 \"$1.bmp\" Enter wait 50"
  assert_not_contains dump/transcript.txt "Unable to display image"
  screen_is_bmp "$1.bmp"
  # OUT.gif: the same screen and colours, through F3's GIF reader.
  "$MODE13" --convert "$1" "$1.gif" 2> err.txt || fail "--convert $1 to GIF: $(cat err.txt)"
  run_mode13 "F3 \"$1.gif\" Enter wait 50"
  assert_not_contains dump/transcript.txt "Unable to display image"
  screen_is_bmp "$1.bmp"
done
# The checkerboard of 8 x 8 squares halved: 4 x 4 squares, two colours.
python3 - twice.png.bmp <<'PY' || fail "the halved checkerboard"
import sys
b = open(sys.argv[1], "rb").read()
rows = [b[1078 + r * 320: 1078 + r * 320 + 320] for r in range(200)]
assert len(set(b[1078:])) == 2
assert all(rows[r][x] == rows[r][x - x % 4] for r in range(200) for x in range(320))
assert rows[0][0] != rows[0][4] and rows[0][0] != rows[4][0]
PY

# The dithers differ; "none" maps every pixel to its nearest colour.
for mode in none ordered diffusion; do
  "$MODE13" --convert photo.jpg "$mode.bmp" --dither "$mode" || fail "--dither $mode"
done
! cmp -s none.bmp ordered.bmp || fail "ordered dithering changed nothing"
! cmp -s none.bmp diffusion.bmp || fail "diffusion changed nothing"
cmp -s diffusion.bmp photo.jpg.bmp || fail "diffusion is the default"

# Failures: one line on standard error, a non-zero status, nothing written.
printf 'not a picture\n' > notes.png
python3 - huge.png <<'PY'
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
ihdr = struct.pack(">IIBBBBB", 30000, 30000, 8, 2, 0, 0, 0)
# A decompression bomb's start: rows of zeros compress to almost nothing.
data = zlib.compress(b"\0" * (30000 * 3 + 1) * 64, 9)
open(sys.argv[1], "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", data) + chunk(b"IEND", b""))
PY
head -c 300 photo.jpg > cut.jpg
for case in "notes.png|not a picture of a known format" "huge.png|picture too large (30000 x 30000" \
            "cut.jpg|broken or unsupported JPEG file" "missing.png|cannot find missing.png"; do
  file=${case%%|*}
  STATUS=0
  "$MODE13" --convert "$file" out.bmp 2> err.txt || STATUS=$?
  assert_eq "$STATUS" 1 "status of --convert $file"
  assert_eq "$(wc -l < err.txt)" 1 "lines of the message for $file"
  assert_contains err.txt "${case#*|}"
  [ ! -e out.bmp ] || fail "--convert $file wrote out.bmp"
done
# An existing file is never overwritten.
cp rose.png.bmp keep.bmp
! "$MODE13" --convert photo.jpg keep.bmp 2> err.txt || fail "--convert overwrote keep.bmp"
assert_contains err.txt "exists"
cmp -s keep.bmp rose.png.bmp || fail "keep.bmp changed"

# On the command line: converted in a private folder, then loaded as F3 loads
# the BMP; Ctrl+R reloads the converted picture. The folder is gone at exit.
mkdir -p tmp
export TMPDIR="$WORK/tmp"
run_mode13 'wait 50' photo.jpg
assert_eq "$(cat dump/mode.txt)" 13h "mode after loading photo.jpg"
assert_contains dump/transcript.txt "Enter filename: $WORK/tmp/mode13-import-"
assert_contains dump/transcript.txt "/photo.bmp"
screen_is_bmp photo.jpg.bmp
cp dump/vram.bin imported.vram
run_mode13 'M wait 50 Ctrl+R wait 50' photo.jpg
assert_not_contains dump/transcript.txt "Unable to display image"
same_frame dump/vram.bin imported.vram "Ctrl+R after an import"
assert_eq "$(ls tmp)" "" "the private folder after the run"
# A path that holds the quiet switch still names the picture.
mkdir -p sub/quay
cp photo.jpg sub/quay/photo.jpg
run_mode13 'wait 50' sub/quay/photo.jpg
assert_eq "$(cat dump/tones.txt)" "" "tones with a picture in sub/quay/"
same_frame dump/vram.bin imported.vram "photo.jpg in sub/quay/"

# A picture that cannot be converted leaves the editor as it was: no load
# dialog, the reason on standard error.
run_mode13 'wait 50' huge.png
assert_not_contains dump/transcript.txt "LOAD IMAGE"
assert_contains stderr.txt "mode13: huge.png: picture too large"
assert_eq "$(ls tmp)" "" "the private folder after a failed import"
unset TMPDIR
