// The file, all numbers little-endian:
//   0  "BM", 2 file size, 6 zero, 10 pixel data offset 1078;
//   14 info header size 40, 18 width, 22 height (positive: rows bottom-up),
//   26 planes 1, 28 bits per pixel 8, 30..53 zero (no compression, all 256
//   colours);
//   54 colour table, 256 x (blue, green, red, 0), the DAC's 6-bit intensities
//   shifted left by 2;
//   1078 the rows, bottom row first, each padded with zeros to a multiple of 4.
#include "imagefile/bmp_writer.h"

#include <array>
#include <cstdint>
#include <vector>

#include "platform/dac.h"
#include "platform/draw.h"

namespace mode13 {
namespace {

constexpr int kHeaderSize = 54;
constexpr int kColourTableSize = 1024;
constexpr int kPixelDataOffset = kHeaderSize + kColourTableSize;

void Put16(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

void Put32(uint8_t* at, uint32_t value) {
  Put16(at, value);
  Put16(at + 2, value >> 16);
}

std::array<uint8_t, kHeaderSize> Header(int w, int h, int stride) {
  std::array<uint8_t, kHeaderSize> header{};
  header[0] = 'B';
  header[1] = 'M';
  Put32(&header[2], static_cast<uint32_t>(stride * h + kPixelDataOffset));
  Put32(&header[10], kPixelDataOffset);
  Put32(&header[14], 40);
  Put32(&header[18], static_cast<uint32_t>(w));
  Put32(&header[22], static_cast<uint32_t>(h));
  Put16(&header[26], 1);
  Put16(&header[28], 8);
  return header;
}

std::array<uint8_t, kColourTableSize> ColourTable(Dac& dac) {
  std::array<uint8_t, kColourTableSize> table{};
  for (int i = 0; i < 256; ++i) {
    int red = 0, green = 0, blue = 0;
    GetDacEntry(dac, i, red, green, blue);
    table[4 * i] = static_cast<uint8_t>(blue << 2);
    table[4 * i + 1] = static_cast<uint8_t>(green << 2);
    table[4 * i + 2] = static_cast<uint8_t>(red << 2);
  }
  return table;
}

int WriteRows(const Frame& screen, DosFile& file, int x1, int y1, int x2, int y2, int stride) {
  std::vector<uint8_t> row(static_cast<size_t>(stride), 0);
  for (int y = y2; y >= y1; --y) {
    for (int x = x1; x <= x2; ++x) row[static_cast<size_t>(x - x1)] = ScreenPoint(screen, x, y);
    if (int err = file.Write(row.data(), row.size())) return err;
  }
  return file_error::kNone;
}

int WriteContents(Editor& editor, DosFile& file, int x1, int y1, int x2, int y2) {
  const int w = x2 - x1 + 1;
  const int h = y2 - y1 + 1;
  const int stride = (w + 3) / 4 * 4;
  const std::array<uint8_t, kHeaderSize> header = Header(w, h, stride);
  if (int err = file.Write(header.data(), header.size())) return err;
  const std::array<uint8_t, kColourTableSize> table = ColourTable(editor.machine.GetDac());
  if (int err = file.Write(table.data(), table.size())) return err;
  return WriteRows(editor.ScreenBuffer, file, x1, y1, x2, y2, stride);
}

}  // namespace

// A save that fails leaves no file behind (unless the name held one already):
// a partial picture would block the name and look like a saved one.
int WriteBmp(Editor& editor, const std::string& fileName, int x1, int y1, int x2, int y2) {
  const int w = x2 - x1 + 1;
  const int h = y2 - y1 + 1;
  if (w < 0 || h < 0) return kBmpNegativeSize;
  DosFile file;
  if (int err = editor.machine.Files().Create(fileName, file)) return err;
  return file.FinishWrite(WriteContents(editor, file, x1, y1, x2, y2));
}

}  // namespace mode13
