#!/usr/bin/env bash
# The window options: --scale 2 --square-pixels opens 640 x 400 with the
# picture filling it; Alt+Enter (the full-screen toggle) is not a key for the
# editor: at the load prompt it neither ends the input nor types anything.
# (Xvfb has no window manager, so full screen itself cannot be seen here.)
# --no-mouse runs the editor as without a mouse driver.
source "$(dirname "$0")/lib.sh"
smoke_setup "$1"
smoke_start --scale 2 --square-pixels
[ "$(smoke_window_size)" == "640 400" ] || smoke_fail "window size $(smoke_window_size), not 640 400"

# The load prompt, with "x" typed: the text screen fills the window's height.
smoke_keys F3
smoke_wait_for_shot prompt '[ "$(smoke_picture prompt)" != none ]'
smoke_keys x
sleep 0.5
smoke_shot typed
read -r x y w h <<< "$(smoke_picture typed)"
[ $((y + h)) -le 400 ] && [ $((x + w)) -le 640 ] || smoke_fail "text outside the window"

# Rubbing out the "x" and Enter give an empty name, which ends the program.
# Had Alt+Enter ended the input, the load of "x" would have failed first and
# asked for a name again.
smoke_keys alt+Return
sleep 0.5
smoke_keys BackSpace Return
smoke_wait_exit
[ "$SMOKE_STATUS" -eq 0 ] || smoke_fail "exit status $SMOKE_STATUS"
grep -q 'Image editor made by' "$SMOKE_DIR/stdout.txt" || smoke_fail "no banner on the terminal"
[ "$(grep -c 'Enter filename:' "$SMOKE_DIR/stdout.txt")" -eq 1 ] || smoke_fail "Alt+Enter ended the input"

# --no-mouse: the mouse check fails, the editor runs on.
smoke_start --no-mouse
sleep 0.5
smoke_keys Escape
smoke_wait_exit
[ "$SMOKE_STATUS" -eq 0 ] || smoke_fail "--no-mouse: exit status $SMOKE_STATUS"
grep -qx 'Mouse\.*not found' "$SMOKE_DIR/stdout.txt" || smoke_fail "--no-mouse: the mouse was found"

# --scale 10 on this 1280 x 1024 screen: the largest 4:3 window that fits.
smoke_start --scale 10
[ "$(smoke_window_size)" == "1280 960" ] || smoke_fail "--scale 10: window size $(smoke_window_size)"
kill -TERM "$SMOKE_PID"
smoke_wait_exit

# Values that are no scale are refused before a window opens.
for bad in 0 abc 3x -1; do
  status=0
  "$SMOKE_BINARY" --scale "$bad" > /dev/null 2> "$SMOKE_DIR/bad.txt" || status=$?
  [ "$status" -eq 2 ] || smoke_fail "--scale $bad: exit status $status"
  grep -q '^mode13: bad value for --scale$' "$SMOKE_DIR/bad.txt" || smoke_fail "--scale $bad: $(head -1 "$SMOKE_DIR/bad.txt")"
done
