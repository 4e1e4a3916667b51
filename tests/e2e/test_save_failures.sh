# Saves that cannot be completed: a disk that fills up while the file is
# written, and names that hold something other than a regular file. The
# user is told, nothing blocks, and no partial file is left behind.
cp "$MODE13_SOURCE_DIR/samples/plasma.bmp" .
LOAD='F3 "plasma.bmp" Enter wait 1'
RECT_2X2='mouse 0 0 press right wait 20 release right wait 20 Enter'

# run_with_room BYTES 'script': a headless run in which no file can grow past
# BYTES, as on a disk with that much room left (the transcript is smaller).
# The limit's signal is left as the system sets it: the editor must not die
# of it, but see the write fail.
run_with_room() {
  printf '%s\n' "$2" > "$WORK/script.txt"
  rm -rf "$WORK/dump"
  STATUS=0
  prlimit --fsize="$1" "$MODE13" --script "$WORK/script.txt" --dump "$WORK/dump" \
    > /dev/null 2>&1 || STATUS=$?
}

# A palette file ("S" in the palette editor), a 2 x 2 rectangle and the whole
# screen (F4), each with too little room: the save's own error message, and
# the name is still free afterwards.
while read -r room name script; do
  run_with_room "$room" "$script"
  [ "$STATUS" -lt 128 ] || fail "$name: the editor was killed by signal $((STATUS - 128))"
  [ -f dump/transcript.txt ] || fail "$name: no transcript"
  case $name in
    *.pal) assert_contains dump/transcript.txt "Error while saving palette" ;;
    *) assert_contains dump/transcript.txt "Error while saving image" ;;
  esac
  assert_not_contains dump/transcript.txt "succesfully saved"
  assert_not_contains dump/transcript.txt "was saved"
  [ ! -e "$name" ] || fail "$name: a partial file of $(file_size "$name") bytes was left"
done <<EOF2
700 full.pal $LOAD 6 P S "full.pal" Enter wait 2500 Esc
1024 small.bmp $LOAD F4 wait 1 R "small.bmp" Enter $RECT_2X2 wait 100 x
61440 screen.bmp $LOAD F4 wait 1 E "screen.bmp" Enter wait 100 x
EOF2

# Names of a FIFO, a directory, a device and a dangling link are refused as
# existing: F4 says so, the palette prompt asks again; nothing waits on the
# FIFO and nothing is written through a link.
mkfifo fifo.bmp fifo.pal
mkdir dir.bmp dir.pal
ln -s /dev/full full.bmp
ln -s /dev/full full.pal
ln -s target.bmp dangling.bmp
ln -s target.pal dangling.pal
for kind in fifo dir full dangling; do
  STATUS=0
  printf '%s\n' "$LOAD F4 wait 1 E \"$kind.bmp\" Enter \"$kind-new\" Enter wait 100 x" > script.txt
  timeout 60 "$MODE13" --script script.txt --dump dump > /dev/null 2>&1 || STATUS=$?
  [ "$STATUS" -ne 124 ] || fail "F4 onto $kind.bmp hangs"
  assert_contains dump/transcript.txt "File $kind.bmp already exists... Choose another name."
  assert_contains dump/transcript.txt "Image succesfully saved to $kind-new.BMP"

  printf '%s\n' "$LOAD 6 P S \"$kind.pal\" Enter \"$kind-new.pal\" Enter wait 2500 Esc" > script.txt
  timeout 60 "$MODE13" --script script.txt --dump dump > /dev/null 2>&1 || STATUS=$?
  [ "$STATUS" -ne 124 ] || fail "S onto $kind.pal hangs"
  assert_eq "$(grep -c 'Enter filename: ' dump/transcript.txt)" 3 "prompts for $kind.pal"
  assert_contains dump/transcript.txt "Palette was saved succesfully."
  assert_eq "$(file_size "$kind-new.pal")" 777 "size of $kind-new.pal"
done
[ -p fifo.bmp ] && [ -L full.bmp ] && [ -L dangling.pal ] || fail "a special entry was replaced"
[ ! -e target.bmp ] && [ ! -e target.pal ] || fail "a file was made through a dangling link"
