// Reading font files from disk, gzipped as console-setup ships them or not.
#include <zlib.h>

#include <cstdio>
#include <cstdlib>

#include "hosts/display/psf_font.h"

namespace mode13 {
namespace {

// Far above any console font (65,536 glyphs of 64 x 128 dots are 64 MiB; real
// ones are tens of KiB), so that a wrong name such as /dev/zero or a gzip
// bomb ends instead of filling the memory.
constexpr size_t kMaxFontFileBytes = size_t{1} << 27;

enum class ReadResult { kOk, kUnreadable, kTooLarge };

ReadResult ReadGzip(const std::string& path, std::vector<uint8_t>& bytes) {
  bytes.clear();
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) return ReadResult::kUnreadable;
  ReadResult result = ReadResult::kOk;
  uint8_t chunk[16384];
  for (;;) {
    const int got = gzread(file, chunk, sizeof chunk);
    if (got < 0) result = ReadResult::kUnreadable;
    if (got <= 0) break;
    if (bytes.size() + static_cast<size_t>(got) > kMaxFontFileBytes) {
      result = ReadResult::kTooLarge;
      break;
    }
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  gzclose(file);
  return result;
}

}  // namespace

std::optional<PsfFont> PsfFont::Load(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (ReadGzip(path, bytes) != ReadResult::kOk) return std::nullopt;
  return Parse(bytes);  // gzread also reads uncompressed files
}

std::optional<PsfFont> PsfFont::LoadDefault() {
  if (const char* chosen = std::getenv("MODE13_FONT"); chosen && *chosen) {
    std::vector<uint8_t> bytes;
    const ReadResult read = ReadGzip(chosen, bytes);
    if (read == ReadResult::kOk) {
      if (auto font = Parse(bytes)) return font;
    }
    const char* why = read == ReadResult::kUnreadable ? "cannot be read"
                      : read == ReadResult::kTooLarge ? "is too large for a console font"
                                                      : "is not a usable PSF font";
    std::fprintf(stderr, "mode13: MODE13_FONT: %s %s; using the packaged console font\n", chosen,
                 why);
  }
  for (const char* name :
       {"Uni2-VGA16.psf.gz", "Lat15-VGA16.psf.gz", "Uni1-VGA16.psf.gz", "default8x16.psf.gz"}) {
    if (auto font = Load(std::string("/usr/share/consolefonts/") + name)) return font;
  }
  return std::nullopt;
}

}  // namespace mode13
