// Reading font files from disk, gzipped as console-setup ships them or not.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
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

enum class ReadResult { kOk, kUnreadable, kNotRegular, kTooLarge };

// Only a regular file is read, and the open never waits (on a FIFO's writer,
// or a device): a wrong name must not hold up the start.
ReadResult ReadGzip(const std::string& path, std::vector<uint8_t>& bytes) {
  bytes.clear();
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return ReadResult::kUnreadable;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return ReadResult::kNotRegular;
  }
  gzFile file = gzdopen(fd, "rb");
  if (!file) {
    close(fd);
    return ReadResult::kUnreadable;
  }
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
    const char* why = read == ReadResult::kUnreadable   ? "cannot be read"
                      : read == ReadResult::kNotRegular ? "is not a regular file"
                      : read == ReadResult::kTooLarge   ? "is too large for a console font"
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
