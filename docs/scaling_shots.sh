#!/usr/bin/env bash
# Makes the README's pair of scaling pictures: samples/sunset.pcx in the
# default 960 x 720 window, once with --scaling nearest and once with the
# default sharp scaling, a part of each enlarged three times so that the rows show.
# usage: docs/scaling_shots.sh BINARY
export MODE13_SOURCE_DIR=${MODE13_SOURCE_DIR:-$(realpath "$(dirname "$0")/..")}
source "$MODE13_SOURCE_DIR/tests/smoke/lib.sh"
smoke_setup "$1"

for mode in nearest sharp; do
  smoke_start --scaling "$mode"
  smoke_keys F3
  sleep 0.3
  xdotool type --delay 30 sunset.pcx
  smoke_keys Return
  sleep 1
  smoke_shot "$mode"
  smoke_keys Escape y
  smoke_wait_exit
  # The sun's reflection, where picture rows alternate in colour.
  convert "$SMOKE_DIR/$mode.png" -crop 160x96+540+450 +repage -filter point -resize 300% \
    "$MODE13_SOURCE_DIR/docs/scaling-$mode.png"
done
