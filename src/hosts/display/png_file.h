#pragma once
// PNG files of rendered screens, for the headless host's dumps.
#include <string>

#include "hosts/display/render.h"

namespace mode13 {

bool WritePng(const std::string& path, const RgbImage& image);

}  // namespace mode13
