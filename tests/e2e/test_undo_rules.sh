# Which commands write the undo image. Every row starts from picture a with a
# different undo image: a.bmp is loaded, halved at (0, 0) and "U" swaps the
# two, so the screen shows a and the undo image is the halved picture h. Then
# the row's keys run, and a last "U" shows the undo image the command left:
#   a  the command copied the screen into the undo image before changing it,
#   b  a load put the newly loaded picture there,
#   h  the command did not touch it.
# The tones column (done, error, or - for none) shows that the command ran
# the way the row means. Keys after a placement loop or a yes/no question wait
# a little, because both discard the keys already waiting.
make_picture_bmp a.bmp 1
make_picture_bmp b.bmp 2
SETUP='F3 "a.bmp" Enter H wait 700 Enter wait 100 U'
SETUP_TONES=6

run_mode13 'F3 "a.bmp" Enter'
cp dump/vram.bin a.vram
run_mode13 'F3 "b.bmp" Enter'
cp dump/vram.bin b.vram
run_mode13 'F3 "a.bmp" Enter H wait 700 Enter'
cp dump/vram.bin h.vram
run_mode13 "$SETUP"
same_frame dump/vram.bin a.vram "screen after the set-up"

SMALL_RECT='mouse 100 100 press left wait 100 release left wait 700 mouse 140 130 press right wait 100 release right wait 700'

tones_of() {
  local word
  for word in $1; do
    case $word in
      done) printf '1000 0.3\n1600 0.3\n' ;;
      error) printf '40 2\n' ;;
    esac
  done
}

while IFS='|' read -r name keys shows tones; do
  name=$(echo $name)
  [ -n "$name" ] || continue
  run_mode13 "$SETUP $keys wait 100 U"
  assert_eq "$STATUS" 0 "$name: exit status"
  total=$(wc -l < dump/tones.txt)
  got=$(head -n $((total - 2)) dump/tones.txt | tail -n +$((SETUP_TONES + 1)))
  assert_eq "$got" "$(tones_of "$tones")" "$name: tones"
  same_frame dump/vram.bin "$(echo $shows).vram" "$name: undo image"
done <<EOF
scramble entire screen  | S wait 100 e Enter Enter                       | a | done
scramble cancelled      | S wait 100 Enter Enter Enter wait 700 Esc      | h | error
blur                    | B wait 700 Enter                               | a | done
blur cancelled          | B wait 700 Esc                                 | h | error
smart blur              | Ctrl+B wait 700 $SMALL_RECT Enter wait 3000    | a | done
smart blur cancelled    | Ctrl+B wait 700 Esc                            | h | error
continuous blur         | G x                                            | a | -
copy                    | C wait 700 Enter                               | h | done
copy cancelled          | C wait 700 Esc                                 | h | error
paste                   | C wait 700 Enter wait 100 V wait 700 Right wait 700 Enter | a | done done
paste cancelled         | C wait 700 Enter wait 100 V wait 700 Esc       | h | done
paste without a clip    | V                                              | h | error
zoom                    | Z wait 700 $SMALL_RECT Enter                   | a | done
zoom cancelled          | Z wait 700 Esc                                 | h | -
double                  | D wait 700 Right wait 700 Enter                | a | done
double cancelled        | D wait 700 Esc                                 | h | -
half                    | H wait 700 Down wait 700 Enter                 | a | done
half cancelled          | H wait 700 press right wait 100 release right  | h | -
load                    | F3 wait 100 y "b.bmp" Enter                    | b | done
load declined           | F3 wait 100 n                                  | h | -
reload                  | Ctrl+R                                         | a | done
save                    | F4 wait 100 Enter "out.bmp" Enter wait 100 x   | h | done
save cancelled          | F4 wait 100 r "out2.bmp" Enter wait 700 Esc wait 100 x | h | error
mirror X                | X                                              | h | done
mirror Y                | Y                                              | h | done
palette key             | 3                                              | h | done
palette editor          | 6 P wait 700 Enter                             | h | done
palette editor refused  | P                                              | h | error
help                    | F1 wait 100 Esc                                | h | -
quit declined           | Esc wait 100 n                                 | h | -
undo swaps it back      | U                                              | a | done
EOF
