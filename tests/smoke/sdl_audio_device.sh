#!/usr/bin/env bash
# The sound device is open only while tones play: not before the first tone,
# closed again after a stretch of silence, and never with /Q. SDL's file
# audio driver creates its file when the device opens and writes it in real
# time while the device is open, so the file shows when the device is in use.
source "$(dirname "$0")/lib.sh"
smoke_setup "$1"
audio="$SMOKE_DIR/audio.raw"
size() { stat -c %s "$audio"; }

smoke_start
sleep 2
[ ! -e "$audio" ] || smoke_fail "the sound device was opened before any tone"
smoke_keys 7
sleep 0.5
[ -e "$audio" ] || smoke_fail "the confirmation tones opened no sound device"
[ "$(smoke_tones | wc -l)" -eq 1 ] || smoke_fail "expected the pair of confirmation tones: $(smoke_tones)"
sleep 3
before=$(size)
sleep 1
[ "$(size)" -eq "$before" ] || smoke_fail "the sound device stayed open in silence"
# A second pair opens the device again.
smoke_keys 8
sleep 0.5
[ "$(smoke_tones | wc -l)" -eq 1 ] || smoke_fail "the second pair was not played"
smoke_keys Escape y
smoke_wait_exit
[ "$SMOKE_STATUS" -eq 0 ] || smoke_fail "exit status $SMOKE_STATUS"

rm -f "$audio"
smoke_start /Q
sleep 2
smoke_keys 7 8
sleep 1
smoke_keys Escape y
smoke_wait_exit
[ ! -e "$audio" ] || smoke_fail "with /Q the sound device was opened"

# Through ALSA (with or without a sound card here) only our own line may
# tell that there is no sound, never ALSA's messages.
SMOKE_AUDIO_DRIVER=alsa smoke_start
smoke_keys 7
smoke_keys Escape y
smoke_wait_exit
! grep -q '^ALSA lib' "$SMOKE_DIR/stderr.txt" || smoke_fail "ALSA's own messages: $(head -2 "$SMOKE_DIR/stderr.txt")"
