# Helpers for end-to-end tests. Sourced by run_one.sh inside $WORK.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# run_mode13 'script text' [options...]: a headless run with its dump in $WORK/dump
# (replaced on every run); the exit status is left in $STATUS.
run_mode13() {
  local script_text=$1
  shift
  printf '%s\n' "$script_text" > "$WORK/script.txt"
  rm -rf "$WORK/dump"
  STATUS=0
  "$MODE13" --script "$WORK/script.txt" --dump "$WORK/dump" "$@" > "$WORK/stdout.txt" 2> "$WORK/stderr.txt" || STATUS=$?
}

assert_eq() {
  [ "$1" == "$2" ] || fail "${3:-values differ}: got '$1', expected '$2'"
}

# assert_contains FILE TEXT: the file holds TEXT somewhere.
assert_contains() {
  grep -qF -- "$2" "$1" || fail "$1 does not contain '$2'"
}

assert_not_contains() {
  ! grep -qF -- "$2" "$1" || fail "$1 contains '$2'"
}

# Row N (1-25) of the text screen.
text_row() {
  sed -n "${1}p" "$WORK/dump/text.txt"
}

# Colour index of screen pixel (X, Y) in the dump.
pixel() {
  od -An -tu1 -j $(( $2 * 320 + $1 )) -N1 "$WORK/dump/vram.bin" | tr -d ' '
}

# "R G B" of DAC entry I in the dump.
dac_entry() {
  od -An -tu1 -j $(( $1 * 3 )) -N3 "$WORK/dump/dac.bin" | xargs
}

file_size() {
  stat -c %s "$1"
}

# make_picture_bmp FILE SEED: a 320 x 200 8-bit BMP with a grey-ramp palette
# and pixels 1-250 in a pattern that repeats nowhere, so an area taken from
# the wrong place never matches by chance; each SEED gives another picture.
make_picture_bmp() {
  python3 - "$1" "$2" <<'PY'
import struct, sys
path, seed = sys.argv[1], int(sys.argv[2])
w, h = 320, 200
palette = b"".join(bytes((i, i, i, 0)) for i in range(256))
pixels = b"".join(
    bytes(1 + ((x * 73856093) ^ (y * 19349663) ^ (seed * 83492791)) % 250 for x in range(w))
    for y in range(h - 1, -1, -1))
offset = 14 + 40 + len(palette)
header = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 8, 0, len(pixels), 0, 0, 256, 0)
with open(path, "wb") as out:
    out.write(header + info + palette + pixels)
PY
}

# same_frame A B [MESSAGE]: two 64,000-byte video memory dumps are identical.
same_frame() {
  cmp -s "$1" "$2" || fail "${3:-frames differ}: $1 is not $2"
}
