# The program's own command line: the "/Q" switch is looked for only in the
# arguments that are not the host's options, and a picture named there is
# loaded after the start-up checks as F3 with that name would.

# A dump or script path holding "/q" is no switch: the digit key still sounds.
mkdir -p quick
printf '5\n' > quick/keys.txt
"$MODE13" --script quick/keys.txt --dump "$WORK/quick/out" > /dev/null
assert_eq "$(cat quick/out/tones.txt)" $'1000 0.3\n1600 0.3' "tones with /q only in host option values"

# A picture on the command line is on the screen when the main loop starts,
# with its name answered at the load prompt as if typed, and the load's tones.
make_picture_bmp pic.bmp 3
run_mode13 'wait 50' pic.bmp
make_picture_bmp expected.bmp 3
assert_eq "$(cat dump/mode.txt)" 13h "mode after loading pic.bmp"
assert_contains dump/transcript.txt "Enter filename: pic.bmp"
assert_eq "$(cat dump/tones.txt)" $'1000 0.3\n1600 0.3' "tones of the load"
[ "$(tr -d '\000' < dump/vram.bin | wc -c)" -gt 32000 ] || fail "the picture is not on the screen"
cp dump/vram.bin named.vram
# The same picture loaded with F3 gives the same screen, and the undo image
# is the picture (U swaps in the same frame).
run_mode13 'F3 "pic.bmp" Enter wait 50'
same_frame dump/vram.bin named.vram "F3 and the command line"
run_mode13 'U wait 50' pic.bmp
same_frame dump/vram.bin named.vram "undo after a command-line load"

# "/Q" beside a picture keeps its meaning, in any letter case and order.
run_mode13 'wait 50' /q pic.bmp
assert_eq "$(cat dump/tones.txt)" "" "tones with /q and a picture"
same_frame dump/vram.bin named.vram "picture after /q"

# A picture whose path holds "/q" is loaded, and silences the tones as the
# switch; a "/q" argument that names no picture stays the switch alone.
mkdir -p sub/quay
cp pic.bmp sub/quay/pic.bmp
run_mode13 'wait 50' sub/quay/pic.bmp
assert_eq "$(cat dump/tones.txt)" "" "tones with a picture in sub/quay/"
assert_contains dump/transcript.txt "Enter filename: sub/quay/pic.bmp"
same_frame dump/vram.bin named.vram "picture in sub/quay/"
run_mode13 'wait 50' sub/quay/none.bmp
assert_eq "$(cat dump/mode.txt)" 13h "mode with a missing picture under /q"
assert_not_contains dump/transcript.txt "Enter filename"

# A name that cannot be loaded is refused as F3 refuses it, and F3's prompt
# asks again: an empty answer ends the program.
run_mode13 'Enter' nothere.bmp
assert_contains dump/transcript.txt "Could not find image NOTHERE.BMP"
assert_contains dump/transcript.txt "Quitting..."
assert_eq "$STATUS" 0 "exit status after quitting at the prompt"

# A name in UTF-8 on the command line is the editor's code page 437 text,
# shown at the prompt as typed and found on disk under its UTF-8 name.
cp pic.bmp café.bmp
run_mode13 'wait 50' café.bmp
assert_contains dump/transcript.txt "Enter filename: café.bmp"
same_frame dump/vram.bin named.vram "picture named café.bmp"

# Two pictures are refused before anything runs.
run_mode13 'Esc' pic.bmp other.bmp
assert_eq "$STATUS" 2 "exit status with two pictures"
assert_contains stderr.txt "one picture at a time"
