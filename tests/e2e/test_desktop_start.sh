# A start from the desktop (--from-menu, as the menu entry starts it): without a
# file the editor works in the Pictures folder, else in home; with a file, in
# that file's folder, and loads it.

make_picture_bmp pic.bmp 5
mkdir -p home/.config home/Bilder "home/q folder"
printf 'XDG_PICTURES_DIR="$HOME/Bilder"\n' > home/.config/user-dirs.dirs
cp pic.bmp home/Bilder/inpics.bmp
cp pic.bmp home/athome.bmp
cp pic.bmp "home/q folder/Quux.bmp"
run_menu() {
  (cd "$WORK/home" && HOME="$WORK/home" XDG_CONFIG_HOME= run_mode13 "$@")
}
# STATUS is set in the subshell: read the outcome from the dump instead.

# No file: F3 finds the names of the Pictures folder, not those of home.
run_menu 'F3 "inpics.bmp" Enter wait 50' --from-menu
assert_eq "$(cat dump/mode.txt)" 13h "a picture of the Pictures folder loads"
run_menu 'F3 "athome.bmp" Enter Enter' --from-menu
assert_contains dump/transcript.txt "Could not find image ATHOME.BMP"
# F4 saves there too.
run_menu 'F3 "inpics.bmp" Enter wait 50 F4 e "saved.bmp" Enter wait 5000 Esc y' --from-menu
[ -f home/Bilder/saved.bmp ] || fail "F4 did not save in the Pictures folder"

# Without a Pictures folder: home.
rm home/.config/user-dirs.dirs
run_menu 'F3 "athome.bmp" Enter wait 50' --from-menu
assert_eq "$(cat dump/mode.txt)" 13h "a picture of home loads"

# With a file (Open with): its folder; a folder starting with q is no "/Q"
# switch, and the tones still sound.
run_menu 'wait 50 F3 y "pic.bmp" Enter Enter' --from-menu "$WORK/home/q folder/Quux.bmp"
assert_contains dump/transcript.txt "Enter filename: Quux.bmp"
assert_eq "$(head -2 dump/tones.txt)" $'1000 0.3\n1600 0.3' "tones of the load"
assert_contains dump/transcript.txt "Could not find image PIC.BMP"
# The same start without --from-menu takes the folder for the quiet switch.
run_mode13 'wait 50' "$WORK/home/q folder/Quux.bmp"
assert_eq "$(cat dump/tones.txt)" "" "tones with /q in a plain argument"

# A file and another picture are two pictures.
run_mode13 'Esc' --from-menu "$WORK/pic.bmp" other.bmp
assert_eq "$STATUS" 2 "exit status with two pictures"
assert_contains stderr.txt "one picture at a time"

# The host's own file options keep naming files of the folder they were given in.
mkdir -p rel
printf 'F3 "inpics.bmp" Enter wait 50\n' > rel/keys.txt
printf 'XDG_PICTURES_DIR="$HOME/Bilder"\n' > home/.config/user-dirs.dirs
(cd rel && HOME="$WORK/home" XDG_CONFIG_HOME= "$MODE13" --from-menu --script keys.txt --dump out --shot shot.png > /dev/null)
assert_eq "$(cat rel/out/mode.txt)" 13h "the relative script ran and the dump is beside it"
[ -f rel/shot.png ] || fail "the shot is not where it was named"
