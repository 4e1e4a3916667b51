/*
 * Computes whole palettes inside the bank from the colours of another palette, and finds the entry
 * closest to a given colour. Components are numbered 1 to 3 for red, green and blue and run from 0
 * to 63. Each builder finishes reading a value before it overwrites it, which is what lets source
 * and destination be the same palette.
 */
#include "palette/palette_builders.h"

#include <algorithm>
#include <cstdlib>

#include "editor/palette_ports.h"

namespace mode13 {
namespace {

int Sum(const PaletteBank& bank, int palette, int entry) {
  return bank(palette, 1, entry) + bank(palette, 2, entry) + bank(palette, 3, entry);
}

void SetEntry(PaletteBank& bank, int palette, int entry, int red, int green, int blue) {
  bank(palette, 1, entry) = static_cast<uint8_t>(red);
  bank(palette, 2, entry) = static_cast<uint8_t>(green);
  bank(palette, 3, entry) = static_cast<uint8_t>(blue);
}

}  // namespace

void CopyPalette(PaletteBank& bank, int source, int destination) {
  for (int entry = 0; entry < 256; ++entry) {
    for (int component = 1; component <= 3; ++component) {
      bank(destination, component, entry) = bank(source, component, entry);
    }
  }
}

void MakeBlackWhitePalette(PaletteBank& bank, int source, int destination) {
  for (int entry = 0; entry < 256; ++entry) {
    // The division drops the remainder: (63, 30, 10) adds up to 103 and gives grey 34.
    const int grey = Sum(bank, source, entry) / 3;
    SetEntry(bank, destination, entry, grey, grey, grey);
  }
}

void MakeInvertedPalette(PaletteBank& bank, int source, int destination) {
  for (int entry = 0; entry < 256; ++entry) {
    for (int component = 1; component <= 3; ++component) {
      // Inverting twice gives the first palette back.
      bank(destination, component, entry) =
          static_cast<uint8_t>(63 - bank(source, component, entry));
    }
  }
}

void MakeScaledPalette(PaletteBank& bank, int source, int destination, int percent) {
  for (int entry = 0; entry < 256; ++entry) {
    for (int component = 1; component <= 3; ++component) {
      // The product must fit 16 bits, which for a component of 63 holds up to 520 percent. At 50
      // percent, 63 becomes 3150 / 100 = 31.
      const int16_t scaled = static_cast<int16_t>(
          static_cast<int16_t>(bank(source, component, entry) * percent) / 100);
      bank(destination, component, entry) = static_cast<uint8_t>(scaled);
    }
  }
}

void MakeFireyPalette(PaletteBank& bank, int source, int destination) {
  for (int entry = 0; entry < 256; ++entry) {
    // The brightness sum, 0 to 189, fills red first, then green, then blue: t = 100 gives (63, 37,
    // 0) and t = 150 gives (63, 63, 24).
    const int t = Sum(bank, source, entry);
    SetEntry(bank, destination, entry, std::min(63, t), std::min(63, std::max(0, t - 63)),
             std::min(63, std::max(0, t - 126)));
  }
}

void MakeSequentialPalette(PaletteBank& bank, int destination) {
  for (int entry = 0; entry < 256; ++entry) {
    if (entry < 64) {
      SetEntry(bank, destination, entry, entry, 0, 0);
    } else if (entry < 128) {
      SetEntry(bank, destination, entry, 63, entry - 64, 0);
    } else {
      // The last 128 entries share 64 blue levels, so each level appears twice.
      SetEntry(bank, destination, entry, 63, 63, (entry - 128) / 2);
    }
  }
}

int NearestColor(const PaletteBank& bank, int palette, int red, int green, int blue) {
  // 189 is 3 x 63, the largest possible distance; if no entry is closer, the result is entry 0.
  int best_sum = 189;
  int result = 0;
  for (int entry = 0; entry < 256; ++entry) {
    const int sum = std::abs(red - bank(palette, 1, entry)) +
                    std::abs(green - bank(palette, 2, entry)) +
                    std::abs(blue - bank(palette, 3, entry));
    if (sum < best_sum) {
      best_sum = sum;
      result = entry;
    }
  }
  return result;
}

void DerivePredefinedPalettes(Editor& editor) {
  // Palette 0 has to be filled first, because palettes 1 to 4 and 6 are computed from it.
  ReadDacToPalette(editor, 0);
  editor.CurrentPalette = 0;
  MakeBlackWhitePalette(editor.Bank, 0, 1);
  MakeInvertedPalette(editor.Bank, 0, 2);
  MakeScaledPalette(editor.Bank, 0, 3, 50);
  MakeFireyPalette(editor.Bank, 0, 4);
  MakeSequentialPalette(editor.Bank, 5);
  CopyPalette(editor.Bank, 0, 6);
}

}  // namespace mode13
