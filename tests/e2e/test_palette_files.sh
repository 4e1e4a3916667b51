# Saving and loading palette files from the palette editor.
cp "$MODE13_SOURCE_DIR/samples/plasma.bmp" .
load='F3 "plasma.bmp" Enter'

run_mode13 "$load 6"
cp dump/dac.bin original.bin

# S writes the colours on show, unkept edits included, to a 777-byte file.
run_mode13 "$load 6 P Home S \"edited.pal\" Enter wait 2500 Esc"
[ -f edited.pal ] || fail "no file edited.pal (the name is used as typed)"
assert_eq "$(file_size edited.pal)" 777 "size of a palette file"
assert_eq "$(od -An -tx1 -N9 edited.pal | xargs)" "50 41 4c 45 54 54 45 0a 1a" "signature"
assert_contains dump/transcript.txt "*** SAVE PALETTE ***"
assert_contains dump/transcript.txt "Palette was saved succesfully."
assert_eq "$(cat dump/mode.txt)" 13h "mode after saving"
tail -c 768 edited.pal > colours.bin
cmp -s colours.bin dump/dac.bin || fail "the file holds other colours than those on show"

# An existing name is refused until another is typed.
run_mode13 "$load 6 P S \"EDITED.PAL\" Enter \"second.pal\" Enter wait 2500 Esc"
assert_eq "$(grep -c 'Enter filename: ' dump/transcript.txt)" 3 "prompts (load, refused, accepted)"
[ -f second.pal ] || fail "second.pal not written"
cmp -s colours.bin <(tail -c 768 edited.pal) || fail "the existing file was overwritten"

# L puts the file on show in palette 7 and Return keeps it there.
run_mode13 "$load 7 P L \"edited.pal\" Enter wait 2500 Enter 0 7"
assert_contains dump/transcript.txt "Palette was loaded succesfully."
cmp -s colours.bin dump/dac.bin || fail "palette 7 after loading edited.pal and Return"

# A file whose signature is in small letters is refused; nothing changes.
{ printf 'palette\n\032'; cat colours.bin; } > small.pal
run_mode13 "$load 6 P L \"small.pal\" Enter wait 2500 Esc"
assert_contains dump/transcript.txt "Not a palette file."
cmp -s dump/dac.bin original.bin || fail "colours changed by a refused file"

# A file that cannot be created is reported and the editor goes on.
run_mode13 "$load 6 P S \"nodir/x.pal\" Enter wait 2500 Home Enter"
assert_contains dump/transcript.txt "Error while saving palette"
assert_not_contains dump/transcript.txt "An error occurred:"
assert_eq "$(cat dump/mode.txt)" 13h "mode after a failed save"
read -r r0 g0 b0 <<< "$(od -An -tu1 -N3 original.bin | xargs)"
assert_eq "$(dac_entry 0)" "$((r0 + 1)) $g0 $b0" "the editor still works after a failed save"
