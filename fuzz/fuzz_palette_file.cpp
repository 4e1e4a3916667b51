// Palette files from untrusted bytes: decoding must never read past the input,
// must accept exactly the inputs with the signature and all 768 colour bytes,
// and must hand those bytes back unchanged through the bank and the encoder.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "palette/palette_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const std::optional<mode13::PaletteColours> colours = mode13::DecodePaletteFile(bytes);
  const bool whole =
      size >= mode13::kPaletteFileSize &&
      std::equal(mode13::kPaletteSignature.begin(), mode13::kPaletteSignature.end(), data);
  if (colours.has_value() != whole) std::abort();
  if (!colours) return 0;
  auto bank = std::make_unique<mode13::PaletteBank>();
  mode13::StorePaletteColours(*colours, *bank, mode13::kScratchPalette);
  const mode13::PaletteFileBytes encoded =
      mode13::EncodePaletteFile(*bank, mode13::kScratchPalette);
  if (!std::equal(encoded.begin(), encoded.end(), data)) std::abort();
  return 0;
}
