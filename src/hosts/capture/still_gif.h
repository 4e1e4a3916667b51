#pragma once
// A converted screen as a one-frame GIF: what `--convert IN OUT.gif` writes,
// written by the recordings' writer, readable by F3.
#include <cstdint>
#include <vector>

#include "convert/screen_bmp.h"

namespace mode13 {

std::vector<uint8_t> EncodeScreenGif(const convert::ScreenPicture& screen);

}  // namespace mode13
