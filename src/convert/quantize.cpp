/*
 * Reduces a picture to a palette and one index a pixel by one of two routes. Both start from
 * MakeHistogram, so the costly colour work is done once for each distinct colour and the pixels
 * look it up through of_pixel. TakeExactly is tried first; when the rounded colours do not fit,
 * BuildPalette chooses the entries and MapPixels assigns them to the pixels.
 */
#include "convert/quantize.h"

#include <algorithm>

#include "convert/dither.h"
#include "convert/palette_build.h"

namespace mode13::convert {
namespace {

// The picture's distinct colours and, for each pixel, which one it has.
struct Histogram {
  std::vector<uint32_t> colours;  // 0xRRGGBB, ascending
  std::vector<float> counts;
  std::vector<uint32_t> of_pixel;
};

// Puts the colour in the high 32 bits and the pixel number in the low 32, so one sort groups equal
// colours and still remembers their places. Pixel 5 in pure red becomes 0x00FF000000000005. The
// pixel count must fit in 32 bits.
Histogram MakeHistogram(std::span<const uint8_t> rgb, size_t pixels) {
  std::vector<uint64_t> keyed(pixels);
  for (size_t i = 0; i < pixels; ++i) {
    const uint64_t key = (uint64_t{rgb[3 * i]} << 16) | (rgb[3 * i + 1] << 8) | rgb[3 * i + 2];
    keyed[i] = (key << 32) | i;
  }
  std::sort(keyed.begin(), keyed.end());
  Histogram histogram;
  histogram.of_pixel.resize(pixels);
  for (const uint64_t k : keyed) {
    const auto colour = static_cast<uint32_t>(k >> 32);
    if (histogram.colours.empty() || histogram.colours.back() != colour) {
      histogram.colours.push_back(colour);
      histogram.counts.push_back(0);
    }
    histogram.counts.back() += 1;
    histogram.of_pixel[static_cast<uint32_t>(k)] =
        static_cast<uint32_t>(histogram.colours.size() - 1);
  }
  return histogram;
}

// Packs three 6-bit channels into 18 bits, one key for each slot of the table in TakeExactly.
int Key6(Rgb6 c) {
  return (c.r << 12) | (c.g << 6) | c.b;
}

// The picture's colours rounded to 6 bits, in the order they first appear,
// when they fit in the palette; black first when asked for. Each distinct
// colour is rounded once, when it first appears.
bool TakeExactly(const Histogram& histogram, const QuantizeOptions& options, Quantized& out) {
  // Both tables hold -1 for no entry yet. Different source colours that round alike meet in slot
  // and share one entry.
  std::vector<int16_t> slot(1 << 18, -1);
  std::vector<int16_t> entry_of_colour(histogram.colours.size(), -1);
  if (options.black_at_zero) {
    out.palette.push_back({});
    // Key 0 is black, so black pixels reuse entry 0 instead of adding a second.
    slot[0] = 0;
  }
  out.indices.resize(histogram.of_pixel.size());
  for (size_t i = 0; i < histogram.of_pixel.size(); ++i) {
    int16_t& entry = entry_of_colour[histogram.of_pixel[i]];
    if (entry < 0) {
      const uint32_t colour = histogram.colours[histogram.of_pixel[i]];
      const Rgb6 c = RoundToDac(colour >> 16, (colour >> 8) & 0xff, colour & 0xff);
      int16_t& at = slot[Key6(c)];
      if (at < 0) {
        if (static_cast<int>(out.palette.size()) >= options.colours) return false;
        at = static_cast<int16_t>(out.palette.size());
        out.palette.push_back(c);
      }
      entry = at;
    }
    out.indices[i] = static_cast<uint8_t>(entry);
  }
  out.exact = true;
  return true;
}

}  // namespace

Quantized Quantize(std::span<const uint8_t> rgb, int width, int height,
                   const QuantizeOptions& options) {
  const size_t pixels = static_cast<size_t>(width) * height;
  const Histogram histogram = MakeHistogram(rgb, pixels);
  Quantized out;
  if (TakeExactly(histogram, options, out)) return out;
  // The failed attempt leaves a partial palette behind, which must not reach the result.
  out = {};
  std::vector<WeightedColour> colours(histogram.colours.size());
  for (size_t i = 0; i < colours.size(); ++i) {
    const uint32_t c = histogram.colours[i];
    colours[i] = {LabOfSrgb(c >> 16, (c >> 8) & 0xff, c & 0xff), histogram.counts[i]};
  }
  // A span does not own its elements, so this vector has to outlive the call.
  const std::vector<Rgb6> black = {Rgb6{}};
  BuiltPalette built =
      BuildPalette(colours, options.colours,
                   options.black_at_zero ? std::span<const Rgb6>(black) : std::span<const Rgb6>());
  std::vector<uint8_t> nearest(pixels);
  for (size_t i = 0; i < pixels; ++i) {
    nearest[i] = static_cast<uint8_t>(built.nearest[histogram.of_pixel[i]]);
  }
  out.palette = std::move(built.palette);
  out.indices = MapPixels(rgb, width, height, out.palette, nearest, options.dither);
  return out;
}

}  // namespace mode13::convert
