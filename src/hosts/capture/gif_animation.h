#pragma once
// An animated GIF made of whole frames, each the display as it was shown from
// a moment on. Only what a frame changes is stored: the rectangle of pixels
// whose colour changed, with a local colour table when the frame's colours
// are not the first frame's, and unchanged pixels inside the rectangle made
// transparent when that codes smaller. A frame's delay is the time until the
// next one; frames less than 2/100 s apart are merged into the later one
// (viewers show shorter delays as 1/10 s). Pure: bytes go to the caller.
#include <cstdint>
#include <optional>
#include <vector>

#include "hosts/capture/gif_encoder.h"
#include "hosts/display/render.h"

namespace mode13 {

class GifAnimation {
 public:
  GifAnimation(int width, int height, uint8_t aspect) : width_(width), height_(height), aspect_(aspect) {}

  int Width() const { return width_; }
  int Height() const { return height_; }

  // `frame` (of the animation's size) is shown from `centis` hundredths of a
  // second on; appends the bytes that are final by then. A frame that looks
  // the same as the one shown is no change.
  void Show(const IndexedImage& frame, int64_t centis, std::vector<uint8_t>& out);

  // The last frame is shown until `centis`; appends the rest and the trailer.
  void Finish(int64_t centis, std::vector<uint8_t>& out);

  // Doubles the frame size (pixels twice as wide and tall) for what is still
  // to come; the bytes given out so far must be doubled with DoubleGif.
  void Double();

 private:
  void Emit(const IndexedImage& frame, int64_t delay, std::vector<uint8_t>& out);

  int width_;
  int height_;
  uint8_t aspect_;
  bool started_ = false;
  bool emitted_ = false;
  GifPalette global_{};
  std::vector<uint32_t> canvas_;  // the colours shown so far, 0xRRGGBB
  std::optional<IndexedImage> pending_;
  int64_t pending_at_ = 0;
  GifLzwCoder coder_;
};

// A frame twice as wide and tall, each pixel 2 x 2.
IndexedImage DoubledImage(const IndexedImage& image);

// The same animation (as GifAnimation writes it, with or without its
// trailer) with every image doubled; nullopt when the bytes are not such an
// animation.
std::optional<std::vector<uint8_t>> DoubleGif(const std::vector<uint8_t>& gif);

// Frames in, file bytes out: each frame shown for its delay (hundredths).
struct TimedFrame {
  IndexedImage image;
  int delay = 0;
};
std::vector<uint8_t> EncodeAnimatedGif(const std::vector<TimedFrame>& frames, uint8_t aspect);

}  // namespace mode13
