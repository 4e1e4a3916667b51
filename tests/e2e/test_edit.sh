# The editing keys on a loaded picture: S scramble, B and Ctrl+B blur, G
# continuous blur, X and Y mirror, and U bringing back the picture from before.
# Pictures are compared as the 64,000 bytes of video memory in the dump.

cp "$MODE13_SOURCE_DIR/samples/plasma.bmp" .
LOAD='F3 "plasma.bmp" Enter wait 500'

# vram_check NAME PYTHON: runs PYTHON with `before` (the loaded picture) and
# `after` (the dump) as lists of 64,000 pixels and P(frame, x, y); fails with
# NAME when it prints anything.
vram_check() {
  local problem
  problem=$(python3 - "$2" <<'PY'
import sys
before = list(open("before.bin", "rb").read())
after = list(open("dump/vram.bin", "rb").read())
P = lambda frame, x, y: frame[y * 320 + x]
exec(sys.argv[1])
PY
) || fail "$1: the check itself failed"
  [ -z "$problem" ] || fail "$1: $problem"
}

# The blur of the whole screen: in place, in raster order, neighbours by
# offset, the pixel's own value for the four that lie outside the frame.
cat > blur.py <<'PY'
def blur_pass(frame):
    f = list(frame)
    for o in range(64000):
        n = [f[p] if 0 <= p < 64000 else f[o] for p in (o + 1, o - 1, o - 320, o + 320)]
        f[o] = sum(n) // 4
    return f
PY

run_mode13 "$LOAD"
assert_eq "$(cat dump/mode.txt)" 13h "mode after loading"
cp dump/vram.bin before.bin
cmp -s before.bin <(head -c 64000 /dev/zero) && fail "the loaded picture is black"

# Scramble the entire screen with 4 x 2 blocks, then undo.
run_mode13 "$LOAD S e \"4\" Enter \"2\" Enter wait 100"
assert_eq "$(cat dump/mode.txt)" 13h "mode after the scramble"
vram_check "scramble 4 x 2" '
bad = [(x, y) for y in range(200) for x in range(320)
       if P(after, x, y) != P(before, x // 4 * 4, y // 2 * 2)]
if bad: print(len(bad), "pixels off their blocks, first", bad[0])'
assert_contains dump/transcript.txt "Scramble entire screen or rectangle (e/R)? E"
run_mode13 "$LOAD s e Enter Enter wait 100 U wait 100"
cmp -s dump/vram.bin before.bin || fail "U after the scramble does not bring the picture back"

# Scramble without a picture: the message, then a black graphics screen.
run_mode13 "S wait 5000"
assert_contains dump/transcript.txt "No image on screen"
assert_eq "$(cat dump/mode.txt)" 13h "mode after the refused scramble"
cmp -s dump/vram.bin <(head -c 64000 /dev/zero) || fail "the screen is not black after the refusal"

# Blur of the whole screen, accepted as the rectangle starts.
run_mode13 "$LOAD b wait 700 Enter wait 100"
vram_check "blur" '
exec(open("blur.py").read())
bad = [o for o, (a, b) in enumerate(zip(after, blur_pass(before))) if a != b]
if bad: print(len(bad), "pixels differ from one blur pass, first at offset", bad[0])'

# Smart blur stopped with Escape after about 1,000 pixels: rows from the
# stop on keep their colours, and the confirmation still sounds.
run_mode13 "$LOAD Ctrl+B wait 700 Enter wait 1000 Esc wait 100"
vram_check "smart blur stopped" '
changed = [o for o in range(64000) if after[o] != before[o]]
if not changed: print("nothing changed")
elif not 800 < changed[-1] <= 1000: print("last change at offset", changed[-1])'
assert_eq "$(tail -2 dump/tones.txt | xargs)" "1000 0.3 1600 0.3" "tones after the stopped smart blur"

# Continuous blur: whole passes, about ten a second, until a key, which is
# used up: the X typed to stop it does not mirror the picture.
run_mode13 "$LOAD G wait 1000 X wait 100"
vram_check "continuous blur" '
exec(open("blur.py").read())
frame = before
for passes in range(1, 16):
    frame = blur_pass(frame)
    if frame == after: break
else: print("not a whole number of passes")
if not 9 <= passes <= 12: print(passes, "passes in about a second")'
assert_eq "$(wc -l < dump/tones.txt)" 2 "tones of the load alone"

# Mirrors: the same one twice restores the picture; X then Y turns it round.
run_mode13 "$LOAD X wait 100 x wait 100"
cmp -s dump/vram.bin before.bin || fail "X twice does not restore the picture"
run_mode13 "$LOAD Y wait 100 y wait 100"
cmp -s dump/vram.bin before.bin || fail "Y twice does not restore the picture"
run_mode13 "$LOAD X wait 100 Y wait 100"
vram_check "X then Y" '
if after != before[::-1]: print("not the picture turned by 180 degrees")'
assert_eq "$(wc -l < dump/tones.txt)" 6 "a confirmation for the load and each mirror"
