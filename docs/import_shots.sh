#!/usr/bin/env bash
# Makes the README's import pictures: the corpus's public-domain photo of a
# painting (tests/corpus/gif/wuffs/harvesters.gif, 1165 x 859) as a PNG, and
# the screen that mode13 --convert makes of it with and without dithering,
# each enlarged as a 4:3 monitor shows the screen's 5:6 pixels.
# usage: docs/import_shots.sh BINARY
set -euo pipefail
binary=$(realpath "$1")
docs=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
convert "$docs/../tests/corpus/gif/wuffs/harvesters.gif" "$work/harvesters.png"
convert "$work/harvesters.png" -resize 640x -quality 85 "$docs/import-photo.jpg"
for dither in diffusion none; do
  "$binary" --dither "$dither" --convert "$work/harvesters.png" "$work/$dither.bmp"
  convert "$work/$dither.bmp" -filter point -resize 200%x240% "$docs/import-$dither.png"
done
