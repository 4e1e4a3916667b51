# File names as a user types them: accented letters (code page 437 on the
# screen, UTF-8 on disk), names with no code page 437 form, trailing blanks.
cp "$MODE13_SOURCE_DIR/samples/plasma.bmp" café.bmp
cp "$MODE13_SOURCE_DIR/samples/plasma.bmp" 日本.bmp
cp "$MODE13_SOURCE_DIR/samples/plasma.bmp" keep.bmp

# Loading café.bmp: found, and the upper-cased name keeps its é.
run_mode13 'F3 "café.bmp" Enter wait 1'
assert_eq "$(cat dump/mode.txt)" 13h "mode after loading café.bmp"
assert_not_contains dump/transcript.txt "Could not find"
assert_contains dump/transcript.txt "Enter filename: café.bmp"
cp dump/vram.bin picture.bin

# A name on disk with no code page 437 form is found by its bytes.
run_mode13 'F3 "日本.bmp" Enter wait 1'
assert_not_contains dump/transcript.txt "Could not find"
same_frame dump/vram.bin picture.bin "日本.bmp"

# Saving: the picture as été (F4) and the palette as né.pal ("S") get
# UTF-8 names; loading them back by their accented names works.
run_mode13 'F3 "café.bmp" Enter wait 1 F4 wait 1 E "été" Enter wait 100 x 6 P S "né.pal" Enter wait 2500 Esc'
assert_contains dump/transcript.txt "Image succesfully saved to été.BMP"
assert_contains dump/transcript.txt "Palette was saved succesfully."
[ -f été.BMP ] || fail "no file été.BMP: $(ls)"
[ -f né.pal ] || fail "no file né.pal: $(ls)"
assert_eq "$(file_size né.pal)" 777 "size of né.pal"
run_mode13 'F3 "ÉTÉ.BMP" Enter wait 1'
assert_contains dump/transcript.txt "Could not find image ÉTÉ.BMP"  # only ASCII letters fold
run_mode13 'F3 "été.bmp" Enter wait 1 7 P L "Né.PAL" Enter wait 2500 Enter'
assert_contains dump/transcript.txt "Palette was loaded succesfully."
same_frame dump/vram.bin picture.bin "été.BMP"

# Trailing blanks are not part of a name: "keep.bmp " is keep.bmp.
run_mode13 'F3 "plasma.bmp " Enter "keep.bmp  " Enter wait 1 F4 wait 1 E "keep.bmp " Enter "kept" Enter wait 100 x'
assert_contains dump/transcript.txt "Could not find image PLASMA.BMP"
assert_contains dump/transcript.txt "File keep.bmp  already exists... Choose another name."
assert_contains dump/transcript.txt "Image succesfully saved to kept.BMP"
[ "$(ls | grep -c ' $')" -eq 0 ] || fail "a name with trailing blanks was made: $(ls)"
