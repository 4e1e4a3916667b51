#!/usr/bin/env bash
# Under a file-size limit (ulimit -f) the window host lives on when a file
# reaches it: SDL's file audio driver writes its file past the limit while
# tones play, and the write fails instead of a signal ending the program.
source "$(dirname "$0")/lib.sh"
smoke_setup "$1"
audio="$SMOKE_DIR/audio.raw"
limit=20000

SMOKE_FILE_SIZE_LIMIT=$limit smoke_start
smoke_keys 7
# The confirmation tones open the sound device; its file fills up to the limit.
for tries in $(seq 600); do
  [ -e "$audio" ] && [ "$(stat -c %s "$audio")" -ge "$limit" ] && break
  kill -0 "$SMOKE_PID" 2> /dev/null || break
  sleep 0.05
done
[ -e "$audio" ] && [ "$(stat -c %s "$audio")" -ge "$limit" ] ||
  smoke_fail "the sound file did not reach the limit"
# More tones, more writes past the limit; then the editor still quits as asked.
smoke_keys 8
smoke_keys Escape y
smoke_wait_exit
[ "$SMOKE_STATUS" -eq 0 ] || smoke_fail "exit status $SMOKE_STATUS (killed by signal $((SMOKE_STATUS - 128))?)"
