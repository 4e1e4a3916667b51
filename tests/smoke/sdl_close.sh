#!/usr/bin/env bash
# Closing the window with nothing unsaved ends the program at once, like
# switching the PC off, with status 0 and nothing left running; so does an
# interrupt from the terminal. Both in the middle of a text screen, while the
# editor waits. With unsaved work, closing asks first (a dialog of its own:
# Cancel keeps the work, Quit ends); a termination signal still ends at once.
source "$(dirname "$0")/lib.sh"
smoke_setup "$1"

for how in close interrupt; do
  smoke_start
  smoke_keys F1
  smoke_wait_for_shot "help-$how" '[ "$(smoke_picture "help-$how")" != none ]'
  if [ "$how" == close ]; then
    smoke_close_and_wait
  else
    kill -INT "$SMOKE_PID"
    smoke_wait_exit
  fi
  [ "$SMOKE_STATUS" -eq 0 ] || smoke_fail "$how: exit status $SMOKE_STATUS"
  ! grep -q 'Image editor made by' "$SMOKE_DIR/stdout.txt" || smoke_fail "$how: the banner was shown"
done

# The dialog: a second top-level window; its geometry in DIALOG_X, _Y, _W, _H.
find_dialog() {
  local tries id
  for tries in $(seq 300); do
    for id in $(xwininfo -root -children | awk '/^     0x/ {print $1}'); do
      [ "$(( id ))" -eq "$SMOKE_WINDOW" ] && continue
      smoke_viewable "$id" || continue
      DIALOG=$id
      read -r DIALOG_X DIALOG_Y DIALOG_W DIALOG_H <<< "$(xwininfo -id "$id" |
        awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /^  Width:/ {w=$2} /^  Height:/ {h=$2} END {print x, y, w, h}')"
      return 0
    done
    kill -0 "$SMOKE_PID" 2> /dev/null || smoke_fail "mode13 ended without asking"
    sleep 0.1
  done
  smoke_fail "no dialog appeared"
}

wait_dialog_gone() {
  local tries
  for tries in $(seq 300); do
    smoke_viewable "$DIALOG" || return 0
    sleep 0.1
  done
  smoke_fail "the dialog stayed"
}

for how in ask terminate; do
  smoke_start
  smoke_load_picture plasma.bmp
  smoke_keys x
  # The mirror has run when the screen has changed and come to rest.
  smoke_wait_for_shot mirroring '! cmp -s "$SMOKE_DIR/mirroring.xwd" "$SMOKE_DIR/loaded.xwd"'
  smoke_wait_for_still mirrored
  if [ "$how" == terminate ]; then
    kill -TERM "$SMOKE_PID"
    smoke_wait_exit
    [ "$SMOKE_STATUS" -eq 0 ] || smoke_fail "terminate: exit status $SMOKE_STATUS"
    continue
  fi
  smoke_close_window
  find_dialog
  xwd -root -silent | convert xwd:- "png:$SMOKE_DIR/dialog.png"
  xdotool key --window "$DIALOG" Escape
  wait_dialog_gone
  kill -0 "$SMOKE_PID" 2> /dev/null || smoke_fail "Cancel ended the program"
  smoke_close_window
  find_dialog
  # Two buttons centred at the bottom: Cancel, then Quit.
  xdotool mousemove $(( DIALOG_X + DIALOG_W / 2 + DIALOG_W / 10 )) $(( DIALOG_Y + DIALOG_H - 25 )) click 1
  smoke_wait_exit
  [ "$SMOKE_STATUS" -eq 0 ] || smoke_fail "quit: exit status $SMOKE_STATUS"
done
