#!/usr/bin/env bash
# The window host in a real X server: the window appears with its title and
# its 4:3 size; real key events reach the editor, each exactly once, with the
# keypad read as a PC keypad by the NumLock state; the text screen fills the
# 4:3 picture area in any window size; the confirmation tones play; Esc ends
# the program with status 0 and the banner on the terminal.
source "$(dirname "$0")/lib.sh"
smoke_setup "$1"
smoke_start

[ "$(smoke_window_size)" == "960 720" ] || smoke_fail "window size $(smoke_window_size), not 960 720"
for tries in $(seq 300); do
  grep -q 'VGA card\.*OK' "$SMOKE_DIR/stdout.txt" 2> /dev/null && break
  sleep 0.1
done
grep -q 'VGA card\.*OK' "$SMOKE_DIR/stdout.txt" || smoke_fail "no VGA check on the terminal"

# F1 reaches the main loop (after the calibration) and shows a text screen.
smoke_keys F1
smoke_wait_for_shot help '[ "$(smoke_picture help)" != none ]'
smoke_wait_for_still help 300
read -r x1 y1 w1 h1 <<< "$(smoke_picture help)"

# A wide window: the same text screen, scaled into the centred 800 x 600 area.
smoke_resize 1200 600
[ "$(smoke_window_size)" == "1200 600" ] || smoke_fail "the window did not resize"
smoke_wait_for_shot wide '[ "$(smoke_picture wide)" != "$x1 $y1 $w1 $h1" ]'
smoke_wait_for_still wide 300
read -r x2 y2 w2 h2 <<< "$(smoke_picture wide)"
expect_near() {
  [ $(($1 - $2)) -le 2 ] && [ $(($2 - $1)) -le 2 ] || smoke_fail "$3: $1, expected about $2"
}
expect_near "$x2" $((200 + x1 * 800 / 960)) "left edge of the text"
expect_near "$y2" $((y1 * 600 / 720)) "top edge of the text"
expect_near "$w2" $((w1 * 800 / 960)) "width of the text"
expect_near "$h2" $((h1 * 600 / 720)) "height of the text"
[ "$x2" -ge 200 ] && [ $((x2 + w2)) -le 1000 ] || smoke_fail "text outside the picture area"

# Back in the main loop: the black graphics screen.
smoke_keys Escape
smoke_wait_for_shot graphics '[ "$(smoke_picture graphics)" == none ]'
[ "$(smoke_colours graphics)" == "0,0,0" ] || smoke_fail "the graphics screen is not black"

# "7" selects a palette with the confirmation tones (pair 1). With NumLock
# off, keypad 8 is the Up arrow (ignored by the main loop) and Shift + keypad
# 8 the digit 8 (pair 2). With NumLock on it is the other way round: keypad 8
# gives pair 3, Shift + keypad 8 nothing: the "7" after it gives pair 4, and
# once the device has closed in silence nothing else has played. Each pair is
# waited for, so that the next one is not played onto its end.
smoke_keys 7
smoke_wait_tones 1
smoke_keys KP_Up shift+KP_Up
smoke_wait_tones 2
smoke_keys Num_Lock KP_Up
smoke_wait_tones 3
smoke_keys shift+KP_Up 7
smoke_wait_tones 4
smoke_wait_audio_closed
smoke_keys Escape
smoke_wait_exit
[ "$SMOKE_STATUS" -eq 0 ] || smoke_fail "exit status $SMOKE_STATUS"
grep -q 'Image editor made by' "$SMOKE_DIR/stdout.txt" || smoke_fail "no banner on the terminal"

smoke_tones > "$SMOKE_DIR/tones.txt"
[ "$(wc -l < "$SMOKE_DIR/tones.txt")" -eq 4 ] || smoke_fail "expected four pairs of tones: $(cat "$SMOKE_DIR/tones.txt")"
while read -r start samples low high; do
  # Two tones of 10/32 tick each (757 samples at 44.1 kHz), 1000 Hz then 1600 Hz.
  expect_near "$samples" 1514 "length of a pair of tones"
  [ "$low" -ge 950 ] && [ "$low" -le 1050 ] || smoke_fail "first tone at $low Hz"
  [ "$high" -ge 1520 ] && [ "$high" -le 1680 ] || smoke_fail "second tone at $high Hz"
done < "$SMOKE_DIR/tones.txt"
