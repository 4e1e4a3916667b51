# F3: the load dialog with its exact texts, its refusals and the way out;
# Ctrl+R: loading the current file again.

samples="$MODE13_SOURCE_DIR/samples"
cp "$samples"/plasma.bmp "$samples"/sunset.pcx "$samples"/bounce.gif "$samples"/tunnel.gif \
   "$samples"/mandel.gif .
printf 'just text\n' > notes.txt
printf 'no extension\n' > PIC
printf '\012\003\001\010' > bad.pcx                     # version 3
printf 'GIF89a\001\000\001\000\000\000\001' > bad.gif     # aspect byte 1
printf 'BM' > bad.bmp
mkdir -p sub.dir && cp plasma.bmp sub.dir/plasma

# The dialog from the first F3 on (the start-up lines come before it).
dialog() {
  sed -n '/\*\*\* LOAD IMAGE \*\*\*/,$p' dump/transcript.txt
}

# Each refusal prints its message and asks again; an empty name ends the program.
run_mode13 'F3 "nosuch.gif" Enter "notes.txt" Enter "pic" Enter "sub.dir/plasma" Enter
            "bad.pcx" Enter "bad.gif" Enter "bad.bmp" Enter "*.pcx" Enter "*.gif" Enter Enter'
assert_eq "$STATUS" 0 "exit status after an empty name"
assert_eq "$(cat dump/mode.txt)" 3 "mode after quitting"
expected=$(printf '%s\n' \
  '*** LOAD IMAGE ***' \
  '' \
  'Enter filename: nosuch.gif' \
  'Could not find image NOSUCH.GIF' \
  'Enter filename: notes.txt' \
  'Unknown image format TXT' \
  'Enter filename: pic' \
  'Unknown image format ' \
  'Enter filename: sub.dir/plasma' \
  'Unknown image format DIR/PLASMA' \
  'Enter filename: bad.pcx' \
  'Unable to display image...' \
  'Wrong PCX version' \
  '' \
  'Enter filename: bad.gif' \
  'Unable to display image...' \
  'Bad screen descriptor' \
  '' \
  'Enter filename: bad.bmp' \
  'Unable to display image...' \
  '' \
  'Enter filename: *.pcx' \
  'Unable to display image...' \
  'Error reading PCX file' \
  '' \
  'Enter filename: *.gif' \
  'Unable to display image...' \
  'Cannot handle this GIF file' \
  '' \
  'Enter filename: ' \
  'Quitting...' \
  'Image editor made by ')
assert_eq "$(dialog | head -n 32)" "$expected" "the load dialog"
# Every refused read sounds the error tone, nothing else does.
assert_eq "$(cat dump/tones.txt)" "$(printf '40 2\n%.0s' 1 2 3 4 5)" "tones of the refusals"

# A successful load: the picture in graphics mode with its own colours, and the
# confirmation tone. The BMP's last stored row is the top of the screen.
run_mode13 'F3 "plasma.bmp" Enter'
assert_eq "$(cat dump/mode.txt)" 13h "mode after a load"
assert_eq "$(cat dump/tones.txt)" $'1000 0.3\n1600 0.3' "tones of a load"
for x in 0 17 319; do
  for y in 0 99 199; do
    stored=$(od -An -tu1 -j $(( 1078 + (199 - y) * 320 + x )) -N1 plasma.bmp | tr -d ' ')
    assert_eq "$(pixel $x $y)" "$stored" "pixel ($x, $y)"
  done
done
for i in 0 77 255; do
  read -r b g r < <(od -An -tu1 -j $(( 54 + 4 * i )) -N3 plasma.bmp)
  assert_eq "$(dac_entry $i)" "$(( r >> 2 )) $(( g >> 2 )) $(( b >> 2 ))" "colour $i"
done
assert_not_contains dump/transcript.txt "Unable to display image"

# Answering no to the question brings back exactly the picture and the colours
# on show (here palette 5, not the picture's own).
run_mode13 'F3 "plasma.bmp" Enter 5'
cp dump/vram.bin before.vram
cp dump/dac.bin before.dac
run_mode13 'F3 "plasma.bmp" Enter 5 F3 x N'
assert_eq "$(cat dump/mode.txt)" 13h "mode after answering no"
same_frame dump/vram.bin before.vram "the picture after answering no"
cmp -s dump/dac.bin before.dac || fail "the colours after answering no differ"
expected=$(printf '%s\n' '*** LOAD IMAGE ***' '' 'Current image will be lost, continue anyway? ')
assert_eq "$(sed -n '/Enter filename: plasma.bmp/,$p' dump/transcript.txt | tail -n 3)" \
  "$expected" "the question"

# Answering yes goes on to the name; the new picture replaces the old one.
run_mode13 'F3 "plasma.bmp" Enter F3 y "sunset.pcx" Enter'
assert_contains dump/transcript.txt $'continue anyway? \nEnter filename: sunset.pcx'
assert_eq "$(cat dump/mode.txt)" 13h "mode after the second load"
read -r r g b < <(tail -c 768 sunset.pcx | od -An -tu1 -N3)
assert_eq "$(dac_entry 0)" "$(( r >> 2 )) $(( g >> 2 )) $(( b >> 2 ))" "the PCX's colour 0"

# GIF pictures: interlaced, larger than the screen, and animated with transparency.
for picture in tunnel.gif mandel.gif bounce.gif; do
  run_mode13 "F3 \"$picture\" Enter"
  assert_eq "$(cat dump/mode.txt)" 13h "mode after loading $picture"
  assert_not_contains dump/transcript.txt "Unable to display image"
  [ "$(tr -d '\000' < dump/vram.bin | wc -c)" -gt 32000 ] || fail "$picture left the screen black"
done

# Ctrl+R without a loaded file sounds the error tone; after a load it reads the
# same file again and shows it.
run_mode13 'Ctrl+R'
assert_eq "$(cat dump/tones.txt)" "40 2" "Ctrl+R before any load"
run_mode13 'F3 "tunnel.gif" Enter 2 Ctrl+R'
assert_eq "$(cat dump/mode.txt)" 13h "mode after a reload"
assert_eq "$(cat dump/tones.txt)" $'1000 0.3\n1600 0.3\n1000 0.3\n1600 0.3\n1000 0.3\n1600 0.3' \
  "tones of load, palette 2 and reload"
cp dump/dac.bin reloaded.dac
run_mode13 'F3 "tunnel.gif" Enter'
cmp -s dump/dac.bin reloaded.dac || fail "a reload puts palette 0 back on show"
