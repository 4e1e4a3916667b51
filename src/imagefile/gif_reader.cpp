// GIF file layout used here: "GIF87a" or "GIF89a"; the logical screen
// descriptor (width, height as little-endian 16-bit values, a packed byte whose
// bit 7 announces a global colour table of 2^(n+1) entries, n = bits 0-2, the
// background index, the aspect byte); the colour table as red, green, blue
// bytes; then blocks: 0x2C image (left, top, width, height, packed byte with
// bit 7 = local colour table, bit 6 = interlaced; the LZW minimum code size;
// data sub-blocks), 0x21 extension (label, sub-blocks; label 0xF9 is the
// graphic control extension: flags with bit 0 = transparent index given, the
// delay in hundredths of a second, the transparent index) and 0x3B trailer.
#include "imagefile/gif_reader.h"

#include <algorithm>
#include <vector>

#include "editor/palette_ports.h"
#include "imagefile/byte_source.h"
#include "imagefile/gif_canvas.h"
#include "imagefile/gif_lzw.h"
#include "platform/clock_deadline.h"

namespace mode13 {
namespace {

// What the graphic control extension asks of the next image.
struct FrameControl {
  int transparent = -1;
  double delay_seconds = 0;
};

enum class ImageOutcome {
  kDrawn,  // the end code came, or all pixels and then the data's terminator
  kBadCode,
  kBelowScreen,  // the screen's last row is drawn: nothing more is read
  kFailed,
};

// The colour table's red, green, blue bytes to the DAC through its ports,
// from entry 0 on.
void WriteTableThroughDacPorts(Machine& machine, std::span<const uint8_t> table) {
  PortOutSynced(machine, kDacWriteIndexPort, 0);
  for (const uint8_t component : table) PortOutSynced(machine, kDacDataPort, component / 4);
}

// A table of 2^(n+1) entries; bytes missing at the end of the file read as zeros.
std::vector<uint8_t> TakeColourTable(ByteSource& file, int packed) {
  std::vector<uint8_t> table(static_cast<size_t>(3) << ((packed & 7) + 1), 0);
  const std::span<const uint8_t> stored = file.Take(table.size());
  std::copy(stored.begin(), stored.end(), table.begin());
  return table;
}

void SkipSubBlocks(ByteSource& file) {
  while (const uint8_t length = file.Byte()) file.Skip(length);
}

// False when a sub-block is too short for the bytes it must give.
bool ReadGraphicControl(ByteSource& file, FrameControl& control) {
  while (const uint8_t length = file.Byte()) {
    const std::span<const uint8_t> block = file.Take(length);
    auto at = [&](size_t i) { return i < block.size() ? block[i] : 0; };
    const bool transparent = at(0) & 1;
    if (length < (transparent ? 4 : 2)) return false;
    if (transparent) control.transparent = at(3);
    control.delay_seconds = at(1) / 100.0;  // the delay's high byte is not used
  }
  return true;
}

static_assert(GifCanvas::kSlack >= GifLzw::kSlack);

// One image as it is drawn: where, how reduced, its transparent index and its code size.
struct ImageDrawing {
  GifImageGeometry geometry;
  int reduction = 1;
  int transparent = -1;
  int minimum_code_size = 0;
};

struct DrawnImage {
  ImageOutcome outcome = ImageOutcome::kFailed;
  // The image ended while rows passed over for the rows covering them
  // could still show.
  bool ended_over_passed_rows = false;
};

ImageOutcome OutcomeOfEvent(GifLzw::Event event, GifLzw& lzw, const GifCanvas& canvas) {
  switch (event) {
    case GifLzw::Event::kEnd:
      lzw.SkipRest();  // reader rule GifDataAfterEndCode
      return ImageOutcome::kDrawn;
    case GifLzw::Event::kBadCode:
      lzw.SkipRest();
      return ImageOutcome::kBadCode;
    case GifLzw::Event::kDataEnded:  // reader rule GifNoEndCode
      return canvas.AllRowsGiven() ? ImageOutcome::kDrawn : ImageOutcome::kFailed;
    default:
      return ImageOutcome::kFailed;
  }
}

// The image's data from the file's position onto the screen, up to the
// data's terminator or the event that ends it.
DrawnImage DrawImage(Frame& screen, ByteSource& file, const ImageDrawing& image,
                     CoveredRows covered) {
  GifCanvas canvas(screen, image.geometry, image.reduction, image.transparent, covered);
  GifLzw lzw(file, image.minimum_code_size);
  for (;;) {
    const GifCanvas::Request request = canvas.NextRequest();
    size_t produced = 0;
    const GifLzw::Event event = lzw.Read(request.pixels, request.count, produced);
    canvas.Received(produced);
    if (canvas.BelowScreen()) return {ImageOutcome::kBelowScreen, false};
    if (event != GifLzw::Event::kPixels) {
      return {OutcomeOfEvent(event, lzw, canvas), canvas.EndedOverPassedRows()};
    }
  }
}

ImageOutcome DecodeImage(Machine& machine, ByteSource& file, const FrameControl& control,
                         const ClockDeadline& timing, int reduction, int placement_x,
                         int placement_y) {
  ImageDrawing image;
  image.geometry.left = file.Word() + placement_x;
  image.geometry.top = file.Word() + placement_y;
  image.geometry.width = file.Word();
  image.geometry.height = file.Word();
  const uint8_t packed = file.Byte();
  image.geometry.interlaced = packed & 0x40;
  image.reduction = reduction;
  image.transparent = control.transparent;
  std::vector<uint8_t> local_table;
  if (packed & 0x80) local_table = TakeColourTable(file, packed);
  image.minimum_code_size = file.Byte();
  if (image.minimum_code_size > kGifMaxMinimumCodeSize) return ImageOutcome::kFailed;

  WaitUntilReached(machine, timing);
  // The image's own colours change only when its turn has come.
  if (!local_table.empty()) WriteTableThroughDacPorts(machine, local_table);
  const size_t data_start = file.Position();
  const DrawnImage drawn = DrawImage(machine.Screen(), file, image, CoveredRows::kPassOver);
  if (!drawn.ended_over_passed_rows) return drawn.outcome;
  // Cut short: the passed-over rows show where the rows over them are
  // missing. Rare (damaged files only), so the data is simply read again.
  file.Seek(data_start);
  return DrawImage(machine.Screen(), file, image, CoveredRows::kDraw).outcome;
}

int ReductionFactor(int screen_width, int screen_height) {
  return std::max({1, screen_width / kScreenWidth, screen_height / kScreenHeight});
}

ReaderResult DecodeGifFrom(Machine& machine, ByteSource& file, int placement_x, int placement_y) {
  const std::span<const uint8_t> signature = file.Take(6);
  const std::string version(signature.begin(), signature.end());
  if (version != "GIF87a" && version != "GIF89a") return gif_result::kWrongVersion;
  const int screen_width = file.Word();
  const int screen_height = file.Word();
  const int reduction = ReductionFactor(screen_width, screen_height);
  const uint8_t packed = file.Byte();
  file.Byte();  // background colour index
  if (file.Byte() != 0) return gif_result::kBadScreenDescriptor;
  if (packed & 0x80) WriteTableThroughDacPorts(machine, TakeColourTable(file, packed));

  ReaderResult result = kReadOk;
  FrameControl control;
  for (;;) {
    const ClockDeadline timing(machine.Clock(), control.delay_seconds);
    control = FrameControl{};
    for (bool image_read = false; !image_read;) {
      switch (file.Byte()) {
        case 0x2C: {
          const ImageOutcome outcome =
              DecodeImage(machine, file, control, timing, reduction, placement_x, placement_y);
          if (outcome == ImageOutcome::kFailed) return gif_result::kCannotHandle;
          if (outcome == ImageOutcome::kBelowScreen) return result;
          if (outcome == ImageOutcome::kBadCode) result = gif_result::kErrorInFile;
          image_read = true;
          break;
        }
        case 0x21:
          if (file.Byte() != 0xF9) {
            SkipSubBlocks(file);
          } else if (!ReadGraphicControl(file, control)) {
            return gif_result::kCannotHandle;
          }
          break;
        case 0x3B:
          return result;
        default:
          return gif_result::kErrorInFile;
      }
    }
  }
}

}  // namespace

ReaderResult DecodeGif(Machine& machine, std::span<const uint8_t> bytes, int placement_x,
                       int placement_y) {
  ByteSource file(bytes);
  return DecodeGifFrom(machine, file, placement_x, placement_y);
}

ReaderResult ReadGif(Editor& editor, const std::string& name, int placement_x, int placement_y) {
  DosFiles& files = editor.machine.Files();
  if (!files.FindFirst(name)) return gif_result::kFileNotFound;
  FileReader reader;
  if (files.OpenReader(name, reader) != file_error::kNone) return gif_result::kCannotHandle;
  ByteSource file(reader);
  const ReaderResult result = DecodeGifFrom(editor.machine, file, placement_x, placement_y);
  // A file that shrank while it was read ended early, whatever its bytes then said.
  return file.ReadFailed() ? gif_result::kCannotHandle : result;
}

}  // namespace mode13
