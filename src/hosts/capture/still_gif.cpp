#include "hosts/capture/still_gif.h"

#include "hosts/capture/gif_animation.h"

namespace mode13 {

std::vector<uint8_t> EncodeScreenGif(const convert::ScreenPicture& screen) {
  IndexedImage image;
  image.width = screen.width;
  image.height = screen.height;
  image.pixels = screen.indices;
  for (size_t i = 0; i < screen.palette.size() && i < image.palette.size(); ++i) {
    const convert::Rgb6& colour = screen.palette[i];
    image.palette[i] = {DacToRgb8(colour.r), DacToRgb8(colour.g), DacToRgb8(colour.b)};
  }
  // No pixel-aspect byte: the F3 reader takes only GIFs without one.
  return EncodeAnimatedGif({TimedFrame{image, 0}}, 0);
}

}  // namespace mode13
