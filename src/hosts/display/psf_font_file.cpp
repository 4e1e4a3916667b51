// Reading font files from disk, gzipped as console-setup ships them or not.
#include <zlib.h>

#include <cstdlib>

#include "hosts/display/psf_font.h"

namespace mode13 {
namespace {

std::vector<uint8_t> ReadGzip(const std::string& path) {
  std::vector<uint8_t> bytes;
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) return bytes;
  uint8_t chunk[16384];
  int got;
  while ((got = gzread(file, chunk, sizeof chunk)) > 0)
    bytes.insert(bytes.end(), chunk, chunk + got);
  gzclose(file);
  return bytes;
}

}  // namespace

std::optional<PsfFont> PsfFont::Load(const std::string& path) {
  return Parse(ReadGzip(path));  // gzread also reads uncompressed files
}

std::optional<PsfFont> PsfFont::LoadDefault() {
  if (const char* chosen = std::getenv("MODE13_FONT")) {
    if (auto font = Load(chosen)) return font;
  }
  for (const char* name :
       {"Uni2-VGA16.psf.gz", "Lat15-VGA16.psf.gz", "Uni1-VGA16.psf.gz", "default8x16.psf.gz"}) {
    if (auto font = Load(std::string("/usr/share/consolefonts/") + name)) return font;
  }
  return std::nullopt;
}

}  // namespace mode13
