// BMP file layout used here (little-endian): 0 "BM"; 2 file size (u32);
// 10 offset of the pixel data (i32); 18 width, 22 height (i32, a negative
// height is top-down and refused); 26 planes (u16); 28 bits per pixel (u16);
// 30 compression (u32, 0 = none); 14 the info header's size (40 for the
// first version, 52, 56, 64, 108 and 124 for the later ones); the colour table,
// 256 x (blue, green, red, reserved), where the reader rule
// BmpColourTablePosition (imagefile/reader_rules.h) puts it. Rows are stored bottom-up, each padded
// to a multiple of 4 bytes.
#include "imagefile/bmp_reader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "imagefile/byte_source.h"
#include "platform/dac.h"

namespace mode13 {
namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kColourTableSize = 1024;
// Version 3 and its two extensions, the OS/2 version 2 header, versions 4 and 5.
constexpr uint32_t kInfoHeaderSizesOfVersions[] = {40, 52, 56, 64, 108, 124};

ReaderResult CheckHeader(const ByteSource& file, int placement_x, int placement_y) {
  const int32_t width = static_cast<int32_t>(file.U32At(18));
  const int32_t height = static_cast<int32_t>(file.U32At(22));
  if (file.U8At(0) != 'B' || file.U8At(1) != 'M') return bmp_result::kNotBmp;
  if (file.U16At(26) != 1 || file.U16At(28) != 8) return bmp_result::kNot8Bit;
  if (file.U32At(30) != 0) return bmp_result::kCompressed;
  if (file.U32At(2) != file.Size()) return bmp_result::kWrongFileSize;
  if (width < 1 || width > kScreenWidth || height < 1 || height > kScreenHeight) {
    return bmp_result::kBadSize;
  }
  // A negative placement would not fit either: nothing may land off the screen.
  if (placement_x < 0 || placement_y < 0 || placement_x + width > kScreenWidth ||
      placement_y + height > kScreenHeight) {
    return bmp_result::kDoesNotFit;
  }
  return kReadOk;
}

// The table's (blue, green, red, reserved) quads into the DAC's entries
// 0..255; bytes missing at the end of the file read as zeros.
void SetDacFromColourQuads(Dac& dac, std::span<const uint8_t> table) {
  auto at = [&](size_t i) { return i < table.size() ? table[i] : 0; };
  for (int i = 0; i < 256; ++i) {
    const size_t base = static_cast<size_t>(i) * 4;
    SetDacEntry(dac, i, at(base + 2) >> 2, at(base + 1) >> 2, at(base) >> 2);
  }
}

ReaderResult DecodeBmpFrom(Machine& machine, ByteSource& file, int placement_x, int placement_y) {
  if (ReaderResult result = CheckHeader(file, placement_x, placement_y)) return result;
  const int width = static_cast<int>(file.U32At(18));
  const int height = static_cast<int>(file.U32At(22));

  file.Seek(BmpColourTableOffset(file.U32At(kFileHeaderSize)));
  SetDacFromColourQuads(machine.GetDac(), file.Take(kColourTableSize));

  const int32_t pixel_offset = static_cast<int32_t>(file.U32At(10));
  if (pixel_offset < 0) return file_error::kBadFileName;  // the file layer's answer to such a seek
  file.Seek(static_cast<size_t>(pixel_offset));
  const size_t stride = static_cast<size_t>((width + 3) / 4 * 4);
  Frame& screen = machine.Screen();
  for (int r = 0; r < height; ++r) {
    const std::span<const uint8_t> stored = file.Take(stride);
    uint8_t* row =
        &screen[static_cast<size_t>(FrameOffset(placement_x, placement_y + height - 1 - r))];
    const size_t present = std::min(stored.size(), static_cast<size_t>(width));
    std::memcpy(row, stored.data(), present);
    // Pixels past the end of a short file are drawn in colour 255.
    std::memset(row + present, 255, static_cast<size_t>(width) - present);
  }
  return kReadOk;
}

}  // namespace

ReaderResult CheckBmpHeader(std::span<const uint8_t> file) {
  return CheckHeader(ByteSource(file), 0, 0);
}

size_t BmpColourTableOffset(uint32_t info_header_size) {
  for (const uint32_t size : kInfoHeaderSizesOfVersions) {
    if (info_header_size == size) return kFileHeaderSize + size;
  }
  return kFileHeaderSize + kInfoHeaderSize;
}

ReaderResult DecodeBmp(Machine& machine, std::span<const uint8_t> bytes, int placement_x,
                       int placement_y) {
  ByteSource file(bytes);
  return DecodeBmpFrom(machine, file, placement_x, placement_y);
}

ReaderResult ReadBmp(Editor& editor, const std::string& name, int placement_x, int placement_y) {
  DosFiles& files = editor.machine.Files();
  if (!files.FindFirst(name)) return bmp_result::kNotBmp;
  FileReader reader;
  if (int error = files.OpenReader(name, reader)) return static_cast<ReaderResult>(error);
  ByteSource file(reader);
  const ReaderResult result = DecodeBmpFrom(editor.machine, file, placement_x, placement_y);
  // A file that shrank while it was read: its end came before the size it had.
  return file.ReadFailed() ? static_cast<ReaderResult>(file_error::kInputPastEnd) : result;
}

}  // namespace mode13
