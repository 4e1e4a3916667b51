#!/usr/bin/env bash
# Closing the window ends the program at once, like switching the PC off,
# with status 0 and nothing left running; so does an interrupt from the
# terminal. Both in the middle of a text screen, while the editor waits.
source "$(dirname "$0")/lib.sh"
smoke_setup "$1"

for how in close interrupt; do
  smoke_start
  smoke_keys F1
  smoke_wait_for_shot "help-$how" '[ "$(smoke_picture "help-$how")" != none ]'
  if [ "$how" == close ]; then smoke_close_window; else kill -INT "$SMOKE_PID"; fi
  smoke_wait_exit
  [ "$SMOKE_STATUS" -eq 0 ] || smoke_fail "$how: exit status $SMOKE_STATUS"
  ! grep -q 'Image editor made by' "$SMOKE_DIR/stdout.txt" || smoke_fail "$how: the banner was shown"
done
