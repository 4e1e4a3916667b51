// GIF reading, ours against giflib decoding to colour indices on the same
// bytes: the samples, the single-image pictures of the corpus together, and
// pictures made at build time with ImageMagick (large photos, a flat logo,
// plasma, files under 1 KB; each interlaced and not) and with giflib (a
// 1 x 65535 picture, interlaced and not, and random-colour noise).
// Two rows per file: "read" is our whole reader (colour tables through the
// ports, the image drawn onto the screen, reduced where the picture is large),
// "LZW" is our decoder writing every colour index of every image out. Each
// row first checks that both give the same output: the screen and colour
// table against giflib's pixels placed by the reading rules, the indices
// against giflib's.
#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "imagefile/byte_source.h"
#include "imagefile/gif_lzw.h"
#include "imagefile/gif_reader.h"
#include "platform/dac.h"
#include "platform/machine.h"
#include "ratio_table.h"
#include "still_host.h"

namespace mode13 {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

struct MemoryInput {
  const Bytes* bytes;
  size_t position = 0;
};

int ReadBytes(GifFileType* gif, GifByteType* into, int count) {
  auto* input = static_cast<MemoryInput*>(gif->UserData);
  const size_t n = std::min(input->bytes->size() - input->position, static_cast<size_t>(count));
  std::memcpy(into, input->bytes->data() + input->position, n);
  input->position += n;
  return static_cast<int>(n);
}

constexpr int kPassStart[] = {0, 4, 2, 1};
constexpr int kPassStep[] = {8, 8, 4, 2};

// The yardstick: giflib decodes every image into `raster` (picture order),
// skipping the extensions.
bool GiflibDecode(const Bytes& bytes, Bytes& raster) {
  MemoryInput input{&bytes};
  int error = 0;
  GifFileType* gif = DGifOpen(&input, ReadBytes, &error);
  if (gif == nullptr) return false;
  bool ok = true;
  for (GifRecordType type = UNDEFINED_RECORD_TYPE; ok && type != TERMINATE_RECORD_TYPE;) {
    ok = DGifGetRecordType(gif, &type) == GIF_OK;
    if (ok && type == IMAGE_DESC_RECORD_TYPE) {
      ok = DGifGetImageDesc(gif) == GIF_OK;
      const int width = gif->Image.Width, height = gif->Image.Height;
      const size_t size = static_cast<size_t>(width) * height;
      if (raster.size() < size) raster.resize(size);
      if (ok && gif->Image.Interlace) {
        for (int pass = 0; ok && pass < 4; ++pass) {
          for (int row = kPassStart[pass]; ok && row < height; row += kPassStep[pass]) {
            ok = DGifGetLine(gif, &raster[static_cast<size_t>(row) * width], width) == GIF_OK;
          }
        }
      } else if (ok && size > 0) {
        ok = DGifGetLine(gif, raster.data(), static_cast<int>(size)) == GIF_OK;
      }
    } else if (ok && type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* extension = nullptr;
      ok = DGifGetExtension(gif, &code, &extension) == GIF_OK;
      while (ok && extension != nullptr) ok = DGifGetExtensionNext(gif, &extension) == GIF_OK;
    }
  }
  DGifCloseFile(gif, &error);
  return ok;
}

int ReductionFactor(int width, int height) {
  return std::max({1, width / kScreenWidth, height / kScreenHeight});
}

// What the reader must show for a single-image file, worked out from giflib's
// pixels: the colour tables in file order over the default colours, and every
// pixel at (X \ f, Y \ f) in the order the file holds the rows, transparent
// ones left out, the last one drawn winning.
struct Shown {
  Frame screen{};
  DacTable colours = Dac().Table();
};

void LoadTable(DacTable& colours, const ColorMapObject* table) {
  if (table == nullptr) return;
  for (int i = 0; i < table->ColorCount && i < 256; ++i) {
    const GifColorType& c = table->Colors[i];
    colours[static_cast<size_t>(i)] = {static_cast<uint8_t>(c.Red / 4),
                                       static_cast<uint8_t>(c.Green / 4),
                                       static_cast<uint8_t>(c.Blue / 4)};
  }
}

bool ExpectedScreen(const Bytes& bytes, Shown& shown) {
  MemoryInput input{&bytes};
  int error = 0;
  GifFileType* gif = DGifOpen(&input, ReadBytes, &error);
  if (gif == nullptr) return false;
  const bool ok = DGifSlurp(gif) == GIF_OK && gif->ImageCount == 1;
  if (ok) {
    const int f = ReductionFactor(gif->SWidth, gif->SHeight);
    LoadTable(shown.colours, gif->SColorMap);
    const SavedImage& image = gif->SavedImages[0];
    LoadTable(shown.colours, image.ImageDesc.ColorMap);
    GraphicsControlBlock control{};
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, 0, &control);
    const GifImageDesc& d = image.ImageDesc;
    std::vector<int> rows;
    for (int pass = 0; pass < (d.Interlace ? 4 : 1); ++pass) {
      for (int row = d.Interlace ? kPassStart[pass] : 0; row < d.Height;
           row += d.Interlace ? kPassStep[pass] : 1) {
        rows.push_back(row);
      }
    }
    for (const int row : rows) {
      const int y = d.Top + row;
      if (y < 0 || y / f >= kScreenHeight) continue;
      for (int column = 0; column < d.Width; ++column) {
        const int x = d.Left + column;
        const int value = image.RasterBits[static_cast<size_t>(row) * d.Width + column];
        if (x < 0 || x >= kScreenWidth * f || value == control.TransparentColor) continue;
        shown.screen[static_cast<size_t>(FrameOffset(x / f, y / f))] = static_cast<uint8_t>(value);
      }
    }
  }
  DGifCloseFile(gif, &error);
  return ok;
}

// Where each image's data starts, for the LZW rows.
struct ImageData {
  size_t start = 0;
  int minimum_code_size = 0;
  size_t pixels = 0;
  bool interlaced = false;
  int width = 0;
  int height = 0;
};

void SkipSubBlocks(ByteSource& file) {
  while (const uint8_t length = file.Byte()) file.Skip(length);
}

std::vector<ImageData> FindImages(const Bytes& bytes) {
  ByteSource file(bytes);
  file.Seek(10);
  const uint8_t packed = file.Byte();
  file.Seek(13 + ((packed & 0x80) ? size_t{3} << ((packed & 7) + 1) : 0));
  std::vector<ImageData> images;
  for (;;) {
    const uint8_t introducer = file.Byte();
    if (introducer == 0x21) {
      file.Byte();
      SkipSubBlocks(file);
    } else if (introducer == 0x2C) {
      ImageData image;
      file.Skip(4);
      image.width = file.Word();
      image.height = file.Word();
      image.pixels = static_cast<size_t>(image.width) * image.height;
      const uint8_t image_packed = file.Byte();
      image.interlaced = image_packed & 0x40;
      if (image_packed & 0x80) file.Skip(size_t{3} << ((image_packed & 7) + 1));
      image.minimum_code_size = file.Byte();
      image.start = file.Position();
      images.push_back(image);
      SkipSubBlocks(file);
    } else {
      return images;
    }
  }
}

// Our decoder over every image, all indices written out in the file's row order.
bool OursLzw(const Bytes& bytes, const std::vector<ImageData>& images, Bytes& out) {
  for (const ImageData& image : images) {
    if (out.size() < image.pixels + GifLzw::kSlack) out.resize(image.pixels + GifLzw::kSlack);
    ByteSource file(bytes);
    file.Seek(image.start);
    GifLzw lzw(file, image.minimum_code_size);
    size_t produced = 0;
    const GifLzw::Event event = lzw.Read(out.data(), image.pixels, produced);
    if (event != GifLzw::Event::kPixels && event != GifLzw::Event::kEnd) return false;
  }
  return true;
}

// Puts rows in the file's order into picture order.
Bytes Deinterlaced(const Bytes& stored, const ImageData& image) {
  if (!image.interlaced) return Bytes(stored.begin(), stored.begin() + image.pixels);
  Bytes picture(image.pixels);
  size_t at = 0;
  for (int pass = 0; pass < 4; ++pass) {
    for (int row = kPassStart[pass]; row < image.height; row += kPassStep[pass]) {
      std::memcpy(&picture[static_cast<size_t>(row) * image.width], &stored[at],
                  static_cast<size_t>(image.width));
      at += static_cast<size_t>(image.width);
    }
  }
  return picture;
}

int AppendBytes(GifFileType* gif, const GifByteType* bytes, int count) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), bytes, bytes + count);
  return count;
}

// A picture of `width` x `height` colour indices (picture order) with a grey
// 256-entry table, encoded by giflib.
Bytes GiflibEncoded(int width, int height, bool interlaced,
                    const std::vector<GifPixelType>& pixels) {
  Bytes bytes;
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, AppendBytes, &error);
  ColorMapObject* colours = GifMakeMapObject(256, nullptr);
  for (int i = 0; i < 256; ++i) {
    const auto level = static_cast<GifByteType>(i);
    colours->Colors[i] = GifColorType{level, level, level};
  }
  bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, colours) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, width, height, interlaced, nullptr) == GIF_OK;
  for (int pass = 0; ok && pass < (interlaced ? 4 : 1); ++pass) {
    for (int y = interlaced ? kPassStart[pass] : 0; ok && y < height;
         y += interlaced ? kPassStep[pass] : 1) {
      auto* row = const_cast<GifPixelType*>(&pixels[static_cast<size_t>(y) * width]);
      ok = EGifPutLine(gif, row, width) == GIF_OK;
    }
  }
  GifFreeMapObject(colours);
  EGifCloseFile(gif, &error);
  return ok ? bytes : Bytes{};
}

uint32_t NextNoise(uint32_t& state) {
  state = state * 1103515245 + 12345;
  return state;
}

// A 1 x 65535 grey ramp with some noise (ImageMagick's size limits refuse a
// picture this tall).
Bytes TallPicture(bool interlaced) {
  constexpr int kHeight = 65535;
  uint32_t noise = 1;
  std::vector<GifPixelType> column(kHeight);
  for (int y = 0; y < kHeight; ++y) {
    column[static_cast<size_t>(y)] = static_cast<GifPixelType>(
        std::clamp(y / 256 + static_cast<int>(NextNoise(noise) >> 29) - 4, 0, 255));
  }
  return GiflibEncoded(1, kHeight, interlaced, column);
}

// 1920 x 1200 pixels of random colour indices: nearly every code is a new
// string of two, and the table fills and is cleared again and again.
Bytes NoisePicture() {
  constexpr int kWidth = 1920, kHeight = 1200;
  uint32_t noise = 7;
  std::vector<GifPixelType> pixels(static_cast<size_t>(kWidth) * kHeight);
  for (GifPixelType& pixel : pixels) pixel = static_cast<GifPixelType>(NextNoise(noise) >> 24);
  return GiflibEncoded(kWidth, kHeight, false, pixels);
}

struct Rig {
  StillHost host;
  Machine machine{host, DosFiles(fs::temp_directory_path())};
  Rig() { machine.SetMode(kGraphicsMode); }
};

struct Case {
  std::string name;
  std::vector<Bytes> files;
};

// Our reader shows what giflib's pixels give, and our decoder gives giflib's indices.
bool SameOutput(const Bytes& bytes, bool& lzw_equal) {
  Rig rig;
  Shown expected;
  const bool read_equal =
      DecodeGif(rig.machine, bytes, 0, 0) == kReadOk && ExpectedScreen(bytes, expected) &&
      rig.machine.Screen() == expected.screen && rig.machine.GetDac().Table() == expected.colours;
  const std::vector<ImageData> images = FindImages(bytes);
  Bytes ours, theirs;
  lzw_equal =
      images.size() == 1 && OursLzw(bytes, images, ours) && GiflibDecode(bytes, theirs) &&
      Deinterlaced(ours, images[0]) == Bytes(theirs.begin(), theirs.begin() + images[0].pixels);
  return read_equal;
}

// Repetitions of `inner` calls each, sized so that one repetition takes a few ms.
int InnerCalls(double yardstick_ms) {
  return std::clamp(static_cast<int>(4.0 / std::max(yardstick_ms, 1e-4)), 1, 20000);
}

void Measure(const Case& c, int repetitions) {
  bool read_equal = true, lzw_equal = true;
  for (const Bytes& bytes : c.files) {
    bool lzw_same = false;
    read_equal = SameOutput(bytes, lzw_same) && read_equal;
    lzw_equal = lzw_same && lzw_equal;
  }
  Rig rig;
  Bytes raster, indices;
  std::vector<std::vector<ImageData>> images;
  for (const Bytes& bytes : c.files) images.push_back(FindImages(bytes));
  auto ours_read = [&] {
    for (const Bytes& bytes : c.files) DecodeGif(rig.machine, bytes, 0, 0);
  };
  auto ours_lzw = [&] {
    for (size_t i = 0; i < c.files.size(); ++i) OursLzw(c.files[i], images[i], indices);
  };
  auto giflib = [&] {
    for (const Bytes& bytes : c.files) GiflibDecode(bytes, raster);
  };
  giflib();  // sizes the raster
  const int inner = InnerCalls(TimeMs(giflib, 1));
  const auto [read_ms, giflib_read_ms] = AlternatedMedians(ours_read, giflib, repetitions, inner);
  PrintRatioRow({"GIF " + c.name + " read", read_ms, "giflib", giflib_read_ms, read_equal});
  const auto [lzw_ms, giflib_lzw_ms] = AlternatedMedians(ours_lzw, giflib, repetitions, inner);
  PrintRatioRow({"GIF " + c.name + " LZW", lzw_ms, "giflib", giflib_lzw_ms, lzw_equal});
}

// The corpus's files that giflib decodes as one image and our reader accepts.
Case CorpusCase() {
  Case c;
  std::vector<fs::path> paths;
  for (const auto& entry :
       fs::recursive_directory_iterator(fs::path(MODE13_SOURCE_DIR) / "tests/corpus/gif")) {
    if (entry.path().extension() == ".gif") paths.push_back(entry.path());
  }
  std::sort(paths.begin(), paths.end());
  for (const fs::path& path : paths) {
    Bytes bytes = ReadFile(path);
    Shown shown;
    Rig rig;
    if (ExpectedScreen(bytes, shown) && DecodeGif(rig.machine, bytes, 0, 0) == kReadOk) {
      c.files.push_back(std::move(bytes));
    }
  }
  c.name = "corpus (" + std::to_string(c.files.size()) + " single-image files)";
  return c;
}

}  // namespace
}  // namespace mode13

int main(int argc, char** argv) {
  using namespace mode13;
  const auto [repetitions, only] = ReadRowArgs(argc, argv);
  const fs::path samples = fs::path(MODE13_SOURCE_DIR) / "samples";
  const fs::path made = MODE13_BENCH_PICTURES;
  std::vector<Case> cases;
  for (const char* name : {"rings.gif", "tunnel.gif"}) {
    cases.push_back({name, {ReadFile(samples / name)}});
  }
  cases.push_back(CorpusCase());
  for (const char* name : {"rose", "logo", "plasma", "plasma-5120", "tiny"}) {
    for (const char* suffix : {"", "-interlaced"}) {
      const fs::path path = made / (std::string(name) + suffix + ".gif");
      if (!fs::exists(path)) {
        std::fprintf(stderr, "missing %s (made by the build with ImageMagick)\n", path.c_str());
        continue;
      }
      Bytes bytes = ReadFile(path);
      const std::string label =
          path.filename().string() + " (" + std::to_string(bytes.size()) + " B)";
      cases.push_back({label, {std::move(bytes)}});
    }
  }
  if (fs::exists(made / "tiny-logo.gif")) {
    Bytes bytes = ReadFile(made / "tiny-logo.gif");
    const std::string label = "tiny-logo.gif (" + std::to_string(bytes.size()) + " B)";
    cases.push_back({label, {std::move(bytes)}});
  }
  for (const bool interlaced : {false, true}) {
    cases.push_back({interlaced ? "1x65535 interlaced" : "1x65535", {TallPicture(interlaced)}});
  }
  cases.push_back({"noise 1920x1200", {NoisePicture()}});
  for (const Case& c : cases) {
    if (c.name.find(only) != std::string::npos) Measure(c, repetitions);
  }
  return 0;
}
