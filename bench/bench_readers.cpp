// The BMP and PCX readers against a plain loop over the same bytes, which
// does what the reading rules say one byte at a time: the colour table into
// the DAC, then the pixels (BMP rows bottom-up at the placement, bytes missing
// at the end of the file in colour 255; PCX run-length data from offset 128
// up to the picture's size or the file's end). Each row checks that both gave
// the same screen (or target) and colours before timing them alternately.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "imagefile/bmp_reader.h"
#include "imagefile/pcx_reader.h"
#include "platform/dac.h"
#include "platform/machine.h"
#include "ratio_table.h"
#include "still_host.h"

namespace mode13 {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Files become Cases, either one picture or a whole corpus folder, and Measure turns each Case
// into a printed row. Accepted runs the real reader first, because PlainBmp and PlainPcx check
// almost nothing and rely on a file the reader takes. Measure then compares both decoders on fresh
// Rigs, file by file, before timing them on two Rigs kept for the whole row.
Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Reads a little-endian number from its highest byte down; bytes past the end count as 0. The
// bytes 40 01 00 00 (hex) give 1, then 1 * 256 + 64 = 320.
uint32_t Le(const Bytes& bytes, size_t at, size_t width) {
  uint32_t value = 0;
  for (size_t i = width; i-- > 0;) value = value << 8 | (at + i < bytes.size() ? bytes[at + i] : 0);
  return value;
}

// The yardstick for a BMP the reader accepts, at placement (0, 0).
void PlainBmp(const Bytes& bytes, Machine& machine) {
  const int width = static_cast<int>(Le(bytes, 18, 4));
  const int height = static_cast<int>(Le(bytes, 22, 4));
  const size_t table = BmpColourTableOffset(Le(bytes, 14, 4));
  DacTable& colours = machine.GetDac().MutableTable();
  for (size_t i = 0; i < 256; ++i) {
    for (size_t c = 0; c < 3; ++c) {
      // Table entries are 4 bytes: blue, green, red and one unused. 2 - c therefore picks red for
      // c = 0 and blue for c = 2, and the shift takes 8 bits to the DAC's 6, 255 becoming 63.
      const size_t at = table + i * 4 + 2 - c;
      colours[i][c] = static_cast<uint8_t>((at < bytes.size() ? bytes[at] : 0) >> 2);
    }
  }
  const size_t start = Le(bytes, 10, 4);
  // Rows are padded to a multiple of 4 bytes: a width of 318 gives a stride of 320.
  const size_t stride = static_cast<size_t>((width + 3) / 4 * 4);
  Frame& screen = machine.Screen();
  for (int r = 0; r < height; ++r) {
    for (int x = 0; x < width; ++x) {
      const size_t at = start + static_cast<size_t>(r) * stride + static_cast<size_t>(x);
      // The file's first row is the lowest: with height 200, r = 0 lands on y = 199. The position
      // isn't checked here, so the picture has to fit the screen.
      screen[static_cast<size_t>(FrameOffset(x, height - 1 - r))] =
          at < bytes.size() ? bytes[at] : 255;
    }
  }
}

// The yardstick for a PCX the reader accepts.
void PlainPcx(const Bytes& bytes, Machine& machine, Frame& target) {
  DacTable& colours = machine.GetDac().MutableTable();
  // The colours are the last 768 bytes, so the file must be at least that long or the subtraction
  // wraps around.
  const size_t palette = bytes.size() - 768;
  for (size_t i = 0; i < 768; ++i)
    colours[i / 3][i % 3] = static_cast<uint8_t>(bytes[palette + i] >> 2);
  const auto ymin = static_cast<int16_t>(Le(bytes, 6, 2));
  const auto ymax = static_cast<int16_t>(Le(bytes, 10, 2));
  // Lines are taken as full screen width, with just the row count coming from the header: 0 to 199
  // gives 200 rows.
  const size_t size = static_cast<size_t>(kScreenWidth * (ymax - ymin + 1));
  size_t out = 0;
  for (size_t in = 128; out < size && in < bytes.size();) {
    const uint8_t byte = bytes[in++];
    // Below 0xC0 a byte is one pixel; otherwise its low 6 bits count repeats of the next byte. C5
    // 07 writes five pixels of 7, and C0 uses up its colour byte and writes none. A run is cut off
    // at size.
    if (byte < 0xC0) {
      target[out++] = byte;
    } else if (in < bytes.size()) {
      const uint8_t colour = bytes[in++];
      for (int k = 0; k < (byte & 0x3F) && out < size; ++k) target[out++] = colour;
    }
  }
}

// host is declared before machine because members are built in that order and machine is given
// host. For a BMP target stays zero in both Rigs, so comparing it does no harm.
struct Rig {
  StillHost host;
  Machine machine{host, DosFiles(fs::temp_directory_path())};
  Frame target{};
  Rig() { machine.SetMode(kGraphicsMode); }
  bool Same(const Rig& other) const {
    return machine.Screen() == other.machine.Screen() && target == other.target &&
           machine.GetDac().Table() == other.machine.GetDac().Table();
  }
};

struct Case {
  std::string name;
  bool pcx = false;
  std::vector<Bytes> files;
};

bool Accepted(const Bytes& bytes, bool pcx) {
  Rig rig;
  return (pcx ? DecodePcx(rig.machine, bytes, rig.target) : DecodeBmp(rig.machine, bytes, 0, 0)) ==
         kReadOk;
}

void Measure(const Case& c, int repetitions) {
  Rig ours, plain;
  auto run_ours = [&] {
    for (const Bytes& bytes : c.files) {
      if (c.pcx) {
        DecodePcx(ours.machine, bytes, ours.target);
      } else {
        DecodeBmp(ours.machine, bytes, 0, 0);
      }
    }
  };
  auto run_plain = [&] {
    for (const Bytes& bytes : c.files) {
      if (c.pcx) {
        PlainPcx(bytes, plain.machine, plain.target);
      } else {
        PlainBmp(bytes, plain.machine);
      }
    }
  };
  bool equal = true;
  for (const Bytes& bytes : c.files) {
    // A fresh pair for each file, so that pixels or colours left by the file before can't affect
    // the comparison.
    Rig a, b;
    if (c.pcx) {
      DecodePcx(a.machine, bytes, a.target);
      PlainPcx(bytes, b.machine, b.target);
    } else {
      DecodeBmp(a.machine, bytes, 0, 0);
      PlainBmp(bytes, b.machine);
    }
    equal = equal && a.Same(b);
  }
  const double once = TimeMs(run_plain, 1);
  // Picks enough calls for a sample of about 4 ms: 0.5 ms a run gives 8 calls, 10 ms gives 1. The
  // floor of 1e-4 avoids dividing by zero.
  const int inner = std::clamp(static_cast<int>(4.0 / std::max(once, 1e-4)), 1, 20000);
  const auto [ours_ms, plain_ms] = AlternatedMedians(run_ours, run_plain, repetitions, inner);
  PrintRatioRow({c.name, ours_ms, "plain loop", plain_ms, equal});
}

// The corpus's files of one format that the reader accepts.
Case CorpusCase(const std::string& folder, bool pcx) {
  Case c;
  c.pcx = pcx;
  std::vector<fs::path> paths;
  for (const auto& entry :
       fs::recursive_directory_iterator(fs::path(MODE13_SOURCE_DIR) / "tests/corpus" / folder)) {
    const std::string extension = entry.path().extension().string();
    if (extension == ".bmp" || extension == ".pcx") paths.push_back(entry.path());
  }
  // Directory iteration has no fixed order; sorting keeps the order of decoding the same between
  // runs.
  std::sort(paths.begin(), paths.end());
  for (const fs::path& path : paths) {
    Bytes bytes = ReadFile(path);
    if (Accepted(bytes, pcx)) c.files.push_back(std::move(bytes));
  }
  // Set after the loop because it counts the accepted files, not those found.
  c.name =
      std::string(pcx ? "PCX" : "BMP") + " corpus (" + std::to_string(c.files.size()) + " files)";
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
  for (const fs::path& path :
       {samples / "plasma.bmp", made / "rose.bmp", made / "rose-small.bmp", samples / "sunset.pcx",
        made / "rose.pcx", made / "logo.pcx", made / "plasma.pcx"}) {
    // A missing or refused picture costs its own row; the others are still measured.
    if (!fs::exists(path)) {
      std::fprintf(stderr, "missing %s (made by the build with ImageMagick)\n", path.c_str());
      continue;
    }
    const bool pcx = path.extension() == ".pcx";
    Bytes bytes = ReadFile(path);
    if (!Accepted(bytes, pcx)) {
      std::fprintf(stderr, "%s is refused by its reader\n", path.c_str());
      continue;
    }
    cases.push_back({std::string(pcx ? "PCX " : "BMP ") + path.filename().string(), pcx, {bytes}});
  }
  cases.push_back(CorpusCase("bmp", false));
  cases.push_back(CorpusCase("pcx", true));
  for (const Case& c : cases) {
    // Any part of the row's name selects it, and without a second argument all rows run.
    if (c.name.find(only) != std::string::npos) Measure(c, repetitions);
  }
  return 0;
}
