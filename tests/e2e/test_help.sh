# F1: the key summary, the pages, and the way back to the picture.
# (A "wait" before each key in the help: the help drops keys typed ahead.)

cat > summary.txt <<'TEXT'
------------------------------- HELP ------------------------------------
  F1     = Help                          Palettes:
                                          0   = Original
  F3     = Load BMP/PCX/GIF image         1   = Black & white
  F4     = Save BMP image                 2   = Invert
  Ctrl+R = Reload current image           3   = 50% intensity
                                          4   = Calculated firey
                                          5   = Predefined firey
  Esc = Quit                              6-9 = User definable

 Commands:                                In Palette-editor:
  S = Scramble                                  M = Show palette map
  B = Blur (nice in sequential palette)       C,# = Copy palette #
  X = Mirror in x-axis                          G = Grab color from screen
  Y = Mirror in y-axis                        +/- = Change color index
  P = Edit current palette (6-9)     keypad 7,8,9 = Increase R,G,B value
  U = Undo last edit                 keypad 4,5,6 = Set R,G,B to default
  C = Capture rectangle              keypad 1,2,3 = Decrease R,G,B value
  V = Paste rectangle                           S = Save palette to disk
  Z = Zoom any rectangle                        L = Load palette from disk
  D = Zoom fixed rectangle
  H = Unzoom image (resolution will be lost)
  Ctrl+B = Smart blur (very slow)

Press ESC to leave help, or option key to get more info
TEXT

assert_summary() {
  diff -u summary.txt dump/text.txt >&2 || fail "$1: the text screen is not the help summary"
}

run_mode13 'F1'
assert_eq "$(cat dump/mode.txt)" 3 "mode in the help"
assert_summary "after F1"

# An option key scrolls its page in under the summary's last rows.
run_mode13 'F1 wait 1 p'
assert_eq "$(text_row 1)" "" "row 1 under the palette editor page"
assert_eq "$(text_row 2)" "Press ESC to leave help, or option key to get more info"
assert_eq "$(text_row 3)" "------------------------- PALETTE EDITOR --------------------------------"
assert_eq "$(text_row 15)" "          ┌──────┬──────┬──────┐" "keypad top border"
assert_eq "$(text_row 16)" "          │ 7    │ 8 ↑  │ 9    │  Increase" "keypad top row"
assert_eq "$(text_row 20)" "          │ 1    │ 2 ↓  │ 3    │  Decrease" "keypad bottom row"
assert_eq "$(text_row 25)" "" "row under the page"

for case in 'F3 12 LOAD' 'Ctrl+R 21 RELOAD' '4 6 PREDEFINED PALETTES' 'Ctrl+B 12 SMART BLUR'; do
  read -r key row name <<< "$case"
  run_mode13 "F1 wait 1 $key"
  title=$(text_row "$row")
  [[ "$title" =~ ^-+\ $name\ -+$ ]] || fail "$key: row $row is '$title', not the $name title"
done

# Esc on a page goes back to the summary; other keys reprint it.
run_mode13 'F1 wait 1 S wait 1 Esc'
assert_summary "after Esc on a page"
run_mode13 'F1 wait 1 G wait 1 F2 wait 1 7'
assert_summary "after keys outside the map"
assert_not_contains dump/transcript.txt "SCRAMBLE"

# Esc on the summary: graphics mode, a black screen in the default colours.
run_mode13 ''
cp dump/dac.bin default_dac.bin
run_mode13 'F1 wait 1 Z wait 1 x wait 1 Esc'
assert_eq "$(cat dump/mode.txt)" 13h "mode after leaving the help"
cmp -s dump/vram.bin <(head -c 64000 /dev/zero) || fail "the screen is not black after the help"
cmp -s dump/dac.bin default_dac.bin || fail "the colours are not the default ones after the help"

# With a picture loaded (its colours shown through palette 2), leaving the help
# brings back the picture and the colour table exactly as they were.
python3 - > pic.bmp <<'PY'
import struct, sys
w, h = 37, 23
stride = (w + 3) & ~3
pixels = b"".join(bytes((x * 7 + y * 11) % 256 for x in range(w)) + bytes(stride - w)
                  for y in range(h))
palette = b"".join(bytes(((i * 3) % 256, (i * 5) % 256, 255 - i, 0)) for i in range(256))
offset = 14 + 40 + 1024
sys.stdout.buffer.write(b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
                        + struct.pack("<IiiHHIIiiII", 40, w, h, 1, 8, 0, len(pixels), 0, 0, 256, 0)
                        + palette + pixels)
PY
run_mode13 'F3 wait 1 "pic.bmp" Enter wait 1 2'
assert_eq "$(cat dump/mode.txt)" 13h "mode after loading"
cmp -s dump/vram.bin <(head -c 64000 /dev/zero) && fail "the test picture did not load"
cmp -s dump/dac.bin default_dac.bin && fail "the test picture's colours are not on show"
cp dump/vram.bin picture.bin
cp dump/dac.bin colours.bin
run_mode13 'F3 wait 1 "pic.bmp" Enter wait 1 2 F1 wait 1 P wait 1 x wait 1 G wait 1 Ctrl+R wait 1 Esc wait 1 Esc'
assert_eq "$(cat dump/mode.txt)" 13h "mode after leaving the help"
cmp -s dump/vram.bin picture.bin || fail "the picture changed across the help"
cmp -s dump/dac.bin colours.bin || fail "the colours changed across the help"
