// PCX file layout used here: a 128-byte header (0 manufacturer = 10,
// 1 version = 5, 3 bits per pixel = 8, 4/6/8/10 xmin, ymin, xmax, ymax as
// signed little-endian 16-bit values, 65 planes = 1), run-length data from
// offset 128 up to the picture's size or the file's end, and the 256-entry
// palette (red, green, blue bytes) in the last 768 bytes. A data byte 0xC0 or
// above repeats the next byte (low 6 bits) times. Rows are taken as 320 bytes
// each and may be continued by a run.
#include "imagefile/pcx_reader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "imagefile/byte_source.h"

namespace mode13 {
namespace {

constexpr size_t kHeaderSize = 128;
constexpr size_t kPaletteSize = 768;

int16_t Signed16At(const ByteSource& file, size_t offset) {
  return static_cast<int16_t>(file.U16At(offset));
}

ReaderResult CheckHeader(const ByteSource& file) {
  const int width_less_one = Signed16At(file, 8) - Signed16At(file, 4);
  const int height_less_one = Signed16At(file, 10) - Signed16At(file, 6);
  if (file.U8At(0) != 10 || file.U8At(1) != 5) return pcx_result::kWrongVersion;
  if (file.U8At(3) != 8 || file.U8At(65) != 1) return pcx_result::kNot256Colours;
  if (width_less_one < kScreenWidth - 1) return pcx_result::kTooSmall;
  // ymax below ymin is a damaged header, refused like an oversized picture.
  if (width_less_one > kScreenWidth - 1 || height_less_one > kScreenHeight - 1 ||
      height_less_one < 0) {
    return pcx_result::kTooLarge;
  }
  // The palette must lie after the header.
  if (file.Size() < kHeaderSize + kPaletteSize) return pcx_result::kReadError;
  return kReadOk;
}

// The video BIOS block write of all 256 colour registers.
void SetDacBlock(Dac& dac, std::span<const uint8_t> palette) {
  DacTable& table = dac.MutableTable();
  for (size_t entry = 0; entry < 256; ++entry) {
    for (size_t component = 0; component < 3; ++component) {
      table[entry][component] = palette[entry * 3 + component] >> 2;
    }
  }
}

// How far an expansion came: bytes of data taken, bytes of picture written.
struct RleProgress {
  size_t in = 0;
  size_t out = 0;
};

// Expands `data` into `target` from `out` on, up to `picture_size` (at most
// the target's size); a count byte that ends the data is left untaken. Out of
// line: inlined, its loop's place moved with the code around it, and the
// branchy loop ran up to 8 % slower or faster with that alone.
[[gnu::noinline]] RleProgress ExpandRle(std::span<const uint8_t> data, Frame& target, size_t out,
                                        size_t picture_size) {
  size_t in = 0;
  while (out < picture_size && in < data.size()) {
    const uint8_t byte = data[in++];
    if (byte < 0xC0) {
      target[out++] = byte;
      continue;
    }
    if (in == data.size()) return {in - 1, out};  // a count byte without its colour
    const size_t count = std::min(static_cast<size_t>(byte & 0x3F), picture_size - out);
    std::memset(&target[out], data[in++], count);
    out += count;
  }
  return {in, out};
}

// The data from offset 128 on, in pieces so that a large file is never held whole.
void DecodeRleData(ByteSource& file, Frame& target, size_t picture_size) {
  constexpr size_t kPiece = 64 * 1024;
  picture_size = std::min(picture_size, target.size());
  size_t out = 0;
  file.Seek(kHeaderSize);
  while (out < picture_size) {
    const size_t start = file.Position();
    const RleProgress progress = ExpandRle(file.Take(kPiece), target, out, picture_size);
    if (progress.in == 0) return;  // the file's end, or a count byte just before it
    out = progress.out;
    file.Seek(start + progress.in);
  }
}

ReaderResult DecodePcxFrom(Machine& machine, ByteSource& file, Frame& target) {
  if (ReaderResult result = CheckHeader(file)) return result;
  const int rows = Signed16At(file, 10) - Signed16At(file, 6) + 1;
  const size_t picture_size = static_cast<size_t>(kScreenWidth * rows);
  file.Seek(file.Size() - kPaletteSize);
  SetDacBlock(machine.GetDac(), file.Take(kPaletteSize));
  // Reader rule PcxDataToFileEnd (imagefile/reader_rules.h).
  // Only the picture's size or the file's end stops the data: a stream that is
  // complete keeps its rows even when the file is cut inside its palette.
  DecodeRleData(file, target, picture_size);
  return kReadOk;
}

}  // namespace

size_t PcxDecodeRle(std::span<const uint8_t> data, Frame& target, size_t picture_size) {
  return ExpandRle(data, target, 0, std::min(picture_size, target.size())).out;
}

ReaderResult DecodePcx(Machine& machine, std::span<const uint8_t> bytes, Frame& target) {
  ByteSource file(bytes);
  return DecodePcxFrom(machine, file, target);
}

ReaderResult ReadPcx(Editor& editor, const std::string& name, Frame& target) {
  DosFiles& files = editor.machine.Files();
  if (!files.FindFirst(name)) return pcx_result::kFileNotFound;
  FileReader reader;
  if (files.OpenReader(name, reader) != file_error::kNone) return pcx_result::kReadError;
  ByteSource file(reader);
  const ReaderResult result = DecodePcxFrom(editor.machine, file, target);
  return file.ReadFailed() ? pcx_result::kReadError : result;
}

}  // namespace mode13
