#pragma once
// Palette files: 777 bytes, the 9-byte signature "PALETTE" 0Ah 1Ah, then the
// 256 entries in order, each as red, green, blue. Intensities are written as
// the colour table holds them (0..63); on reading every byte is taken as it
// is, and the colour table keeps only its low 6 bits. Bytes after the 777th
// are ignored.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "editor/editor.h"

namespace mode13 {

inline constexpr std::array<uint8_t, 9> kPaletteSignature = {'P', 'A', 'L',  'E', 'T',
                                                             'T', 'E', 0x0A, 0x1A};
constexpr size_t kPaletteColourBytes = 768;
constexpr size_t kPaletteFileSize = kPaletteSignature.size() + kPaletteColourBytes;

using PaletteFileBytes = std::array<uint8_t, kPaletteFileSize>;
// The colour bytes of a palette file in file order: entry by entry, red, green, blue.
using PaletteColours = std::array<uint8_t, kPaletteColourBytes>;

PaletteFileBytes EncodePaletteFile(const PaletteBank& bank, int palette);
// The colours of a palette file, or nothing when the signature differs in any
// byte or the file ends before its last colour byte.
std::optional<PaletteColours> DecodePaletteFile(std::span<const uint8_t> bytes);
void StorePaletteColours(const PaletteColours& colours, PaletteBank& bank, int palette);

// Writes the colours on show to a new file named by the user; true when it did.
bool SavePalette(Editor& editor);
// Reads a file named by the user into ScratchPalette and puts it on show; true
// when it did.
bool LoadPalette(Editor& editor);

}  // namespace mode13
