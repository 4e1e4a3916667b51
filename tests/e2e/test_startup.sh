# Start-up lines, the palette keys, undo and the quit banner.
run_mode13 'Esc'
assert_eq "$STATUS" 0 "exit status after Esc"
assert_contains dump/transcript.txt "VGA card...............OK"
assert_contains dump/transcript.txt "Mouse..................OK  (3 buttons)"
# The emulated PC's data memory, whatever the host has free.
assert_contains dump/transcript.txt "Data memory............OK  (420 kb)"
assert_contains dump/transcript.txt "Press F1 for help"
assert_contains dump/transcript.txt "Testing computer speed..."
assert_contains dump/transcript.txt "Image editor made by "
assert_eq "$(cat dump/mode.txt)" 3 "mode after the banner"
# The start-up lines and the banner stay on the terminal.
assert_contains stdout.txt "Testing computer speed..."
assert_contains stdout.txt "Image editor made by "

run_mode13 'Esc' --no-mouse
assert_contains dump/transcript.txt "Mouse..................not found"

# A digit puts a palette on show with the confirmation tone; nothing is loaded.
run_mode13 '7'
assert_eq "$(cat dump/mode.txt)" 13h "mode in the main loop"
assert_eq "$(cat dump/tones.txt)" $'1000 0.3\n1600 0.3' "tones of a digit key"
assert_eq "$(dac_entry 15)" "0 0 0" "palette 7 is all black before any load"

# /Q anywhere in the command line, in any case, silences the tones.
run_mode13 '5 U' xx/qyy
assert_eq "$(cat dump/tones.txt)" "" "tones with /q"

# A script with an unknown token is refused before anything runs.
run_mode13 $'U\nwait 10 Bogus'
assert_eq "$STATUS" 2 "exit status of a bad script"
assert_contains stderr.txt "line 2"
assert_contains stderr.txt "Bogus"
[ ! -e dump ] || fail "a refused script must not run"

# "U" before any load swaps in the all-zero undo image.
run_mode13 'U'
assert_eq "$(od -An -tu1 -v dump/vram.bin | tr -s ' \n' '\n' | grep -v '^$' | sort -u)" 0 "screen after U"
assert_eq "$(cat dump/tones.txt)" $'1000 0.3\n1600 0.3' "tones of U"

# Unknown options give the usage and status 2; --help and --version succeed.
STATUS=0
"$MODE13" --bogus > out.txt 2> err.txt || STATUS=$?
assert_eq "$STATUS" 2 "status of an unknown option"
assert_contains err.txt "usage: mode13"
"$MODE13" --help > out.txt
assert_contains out.txt "--script FILE"
assert_contains out.txt "--record FILE.gif"
assert_contains out.txt "Ctrl+F5            screenshot"
assert_contains out.txt "Ctrl+Alt+F5        start or stop a recording"
"$MODE13" --version > out.txt
assert_contains out.txt "mode13 "
