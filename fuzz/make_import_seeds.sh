#!/usr/bin/env bash
# Makes the tiny seeds of fuzz_import in fuzz/seeds/fuzz_import/ with
# ImageMagick: one picture of each format and BMP kind the import reads.
#   fuzz/make_import_seeds.sh
set -euo pipefail
out="$(cd "$(dirname "$0")" && pwd)/seeds/fuzz_import"
mkdir -p "$out"
src=(rose: -resize 12x8!)
convert "${src[@]}" "$out/rgb.png"
convert "${src[@]}" -alpha set -channel A -fx 'i/w' "$out/rgba.png"
convert "${src[@]}" -colors 16 -type Palette "$out/palette.png"
convert "${src[@]}" -depth 16 "$out/deep.png"
convert "${src[@]}" -quality 80 "$out/photo.jpg"
convert "${src[@]}" -interlace JPEG "$out/progressive.jpg"
convert "${src[@]}" "$out/rgb.tga"
convert "${src[@]}" -compress RLE "$out/rle.tga"
convert "${src[@]}" "$out/rgb.ppm"
convert "${src[@]}" -colorspace Gray "$out/gray.pgm"
convert "${src[@]}" -depth 16 "$out/deep.ppm"
convert "${src[@]}" -colorspace Gray -depth 16 "$out/deep.pgm"
convert "${src[@]}" "$out/layer.psd"
convert "${src[@]}" -colors 200 -type Palette -compress RLE -define bmp:format=bmp3 "$out/rle8.bmp"
convert "${src[@]}" -monochrome -define bmp:format=bmp3 "$out/mono.bmp"
convert "${src[@]}" -colors 16 -type Palette -define bmp:format=bmp2 "$out/os2.bmp"
convert "${src[@]}" -type TrueColor -define bmp:format=bmp3 "$out/rgb24.bmp"
convert "${src[@]}" -alpha set -define bmp:format=bmp4 "$out/rgba32.bmp"
