#!/usr/bin/env bash
# The sound device is open only while tones play: not before the first tone,
# closed again after a stretch of silence, and never with /Q. SDL's file
# audio driver creates its file when the device opens and writes it in real
# time while the device is open, so the file shows when the device is in use.
source "$(dirname "$0")/lib.sh"
smoke_setup "$1"
audio="$SMOKE_DIR/audio.raw"
size() { stat -c %s "$audio" 2> /dev/null || echo 0; }
# Waits (up to 10 s) for a tone in the audio written.
wait_tones() {
  local tries
  for tries in $(seq 100); do
    [ -e "$audio" ] && [ "$(smoke_tones | wc -l)" -ge 1 ] && return 0
    sleep 0.1
  done
  smoke_fail "no tone was played"
}

smoke_start
sleep 2
[ ! -e "$audio" ] || smoke_fail "the sound device was opened before any tone"
smoke_keys 7
wait_tones
[ -e "$audio" ] || smoke_fail "the confirmation tones opened no sound device"
smoke_wait_audio_closed
[ "$(smoke_tones | wc -l)" -eq 1 ] || smoke_fail "expected the pair of confirmation tones: $(smoke_tones)"
# A second pair opens the device again: the driver writes its file anew.
closed_size=$(size)
smoke_keys 8
for tries in $(seq 100); do
  [ "$(size)" -ne "$closed_size" ] && break
  sleep 0.1
done
wait_tones
smoke_wait_audio_closed
[ "$(smoke_tones | wc -l)" -eq 1 ] || smoke_fail "the second pair was not played: $(smoke_tones)"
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
# Without a sound card the worker says so; with one there is nothing to wait for.
for tries in $(seq 50); do
  grep -q 'mode13: no sound' "$SMOKE_DIR/stderr.txt" && break
  sleep 0.1
done
smoke_keys Escape y
smoke_wait_exit
! grep -q '^ALSA lib' "$SMOKE_DIR/stderr.txt" || smoke_fail "ALSA's own messages: $(head -2 "$SMOKE_DIR/stderr.txt")"
