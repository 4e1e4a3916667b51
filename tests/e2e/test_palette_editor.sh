# The palette editor over a loaded picture: refusal, keeping and not keeping
# an edit, the colour map and the colour grab.
cp "$MODE13_SOURCE_DIR/samples/plasma.bmp" .
load='F3 "plasma.bmp" Enter'
beep_done=$'1000 0.3\n1600 0.3'

# Without a picture, and with a palette that is not a user palette, P refuses.
run_mode13 'P'
assert_eq "$(cat dump/tones.txt)" "40 2" "tones of P without a picture"
run_mode13 "$load 5 P"
assert_eq "$(cat dump/tones.txt)" "$beep_done"$'\n'"$beep_done"$'\n40 2' "tones of P with palette 5"

# The colours of palette 6 as loaded.
run_mode13 "$load 6"
cp dump/dac.bin original.bin
read -r r0 g0 b0 <<< "$(dac_entry 0)"
read -r r1 g1 b1 <<< "$(dac_entry 1)"
[ "$r0" -le 60 ] && [ "$g1" -le 62 ] || fail "the sample's entries 0 and 1 are too bright for this test"

# Return keeps the edit: after another palette and back, the edit is still there.
run_mode13 "$load 6 P Home Home Home + Up Enter 0 6"
assert_eq "$(dac_entry 0)" "$((r0 + 3)) $g0 $b0" "entry 0 after Return"
assert_eq "$(dac_entry 1)" "$r1 $((g1 + 1)) $b1" "entry 1 after Return"
assert_eq "$(cat dump/mode.txt)" 13h "mode after the editor"

# Escape leaves the edit on show only; the digit key shows the unedited palette.
run_mode13 "$load 6 P Home Home Esc"
assert_eq "$(dac_entry 0)" "$((r0 + 2)) $g0 $b0" "entry 0 on show after Escape"
run_mode13 "$load 6 P Home Home Esc 6"
cmp -s dump/dac.bin original.bin || fail "palette 6 changed by an edit left with Escape"

# The map, left on screen when the script ends: cell (row 1, column 2) is
# entry 18 at (70, 31); the strip column of entry 200 is x = 233; entry 0 is chosen.
run_mode13 "$load 6 P M"
assert_eq "$(pixel 70 31)" 18 "map cell of entry 18"
assert_eq "$(pixel 82 39)" 18 "map cell of entry 18, lower right"
assert_eq "$(pixel 233 2)" 200 "strip column of entry 200"
assert_eq "$(pixel 233 16)" 0 "below the strip"
assert_eq "$(pixel 300 100)" 0 "right of the map"
[ "$(pixel 39 19)" = "$(pixel 33 17)" ] && [ "$(pixel 39 19)" != 0 ] \
  || fail "the selection outline and marker are drawn in the light colour"

# After the map the picture is back unchanged.
run_mode13 "$load 6 P M Right Enter Esc"
cp dump/vram.bin edited.bin
run_mode13 "$load 6"
cmp -s dump/vram.bin edited.bin || fail "the picture changed in the palette editor"

# The grab picks the entry under the mouse; Home then raises its red.
run_mode13 "$load 6 P G mouse 100 50 wait 1200 press left wait 20 release left Home Enter"
grabbed=$(pixel 100 50)
read -r rg gg bg <<< "$(od -An -tu1 -j $((grabbed * 3)) -N3 original.bin | xargs)"
[ "$rg" -lt 63 ] || fail "pick a pixel whose red can be raised"
assert_eq "$(dac_entry "$grabbed")" "$((rg + 1)) $gg $bg" "grabbed entry after Home"
