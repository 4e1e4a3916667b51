#pragma once
// Reading back the GIF files that this folder writes (not GIF files in
// general: the editor's reader is in imagefile/): the header, the images with
// their control blocks, whether the trailer came. Used to widen a recording
// that a text screen comes into, and by the tests.
#include <optional>
#include <vector>

#include "hosts/capture/gif_encoder.h"
#include "hosts/display/render.h"

namespace mode13 {

struct ReadGifImage {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  std::optional<GifPalette> local;
  int local_size = 256;
  int code_size = 8;
  int delay = 0;
  int transparent = -1;
};

struct ReadGif {
  int width = 0;
  int height = 0;
  uint8_t aspect = 0;
  GifPalette global{};
  bool loops = false;  // a NETSCAPE2.0 block
  std::vector<ReadGifImage> images;
  bool trailer = false;
};

// nullopt when the bytes are not a GIF of that shape, or an image's data is cut.
std::optional<ReadGif> ReadBackGif(const std::vector<uint8_t>& bytes);

// The bytes of `gif` as written: header, images, the trailer if it came.
std::vector<uint8_t> WriteGifBack(const ReadGif& gif);

// An image's colours pixel by pixel as 0xRRGGBB, as a composited read-back
// is compared with it.
std::vector<uint32_t> PackedColours(const IndexedImage& image);

}  // namespace mode13
