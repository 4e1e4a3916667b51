#pragma once
// What quitting would lose: the picture changed since it was loaded or saved,
// or a user palette changed since it was loaded, kept or written to a file
// with the colours it now has. Editing commands set it; loads and saves clear it.
#include <array>

#include "editor/palette_bank.h"

namespace mode13 {

struct UnsavedWork {
  bool picture = false;
  std::array<bool, kPaletteCount> palettes{};  // only the user palettes are ever set

  bool Any() const {
    for (bool palette : palettes) {
      if (palette) return true;
    }
    return picture;
  }
};

}  // namespace mode13
