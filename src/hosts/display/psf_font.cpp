#include "hosts/display/psf_font.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "platform/cp437.h"

namespace mode13 {
namespace {

// PSF1: magic 36h 04h, mode, glyph height; 256 or 512 glyphs 8 wide; with a
// Unicode table of 16-bit entries, FFFFh ending each glyph's list.
// PSF2: magic 72h B5h 4Ah 86h, then 32-bit version, header size, flags,
// length, glyph size, height, width; table of UTF-8 sequences ended by FFh.
constexpr uint8_t kPsf1Magic[2] = {0x36, 0x04};
constexpr uint8_t kPsf2Magic[4] = {0x72, 0xB5, 0x4A, 0x86};
constexpr size_t kPsf2HeaderSize = 32;
// The largest glyphs the Linux console takes, and PSF2's practical glyph count.
constexpr uint32_t kMaxGlyphWidth = 64;
constexpr uint32_t kMaxGlyphHeight = 128;
constexpr uint32_t kMaxGlyphs = 65536;

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

}  // namespace

std::optional<PsfFont> PsfFont::Parse(const std::vector<uint8_t>& b) {
  PsfFont font;
  size_t table = 0;
  bool has_table = false;
  bool utf8_table = false;
  uint32_t width = 0, height = 0, count = 0, glyph_size = 0;
  size_t glyphs_at = 0;
  if (b.size() >= 4 && b[0] == kPsf1Magic[0] && b[1] == kPsf1Magic[1]) {
    const uint8_t mode = b[2];
    width = 8;
    height = b[3];
    count = (mode & 1) ? 512 : 256;
    glyph_size = height;
    glyphs_at = 4;
    has_table = (mode & 6) != 0;
  } else if (b.size() >= kPsf2HeaderSize && std::equal(kPsf2Magic, kPsf2Magic + 4, b.begin())) {
    glyphs_at = Le32(b, 8);
    has_table = Le32(b, 12) & 1;
    count = Le32(b, 16);
    glyph_size = Le32(b, 20);
    height = Le32(b, 24);
    width = Le32(b, 28);
    utf8_table = true;
    if (glyphs_at < kPsf2HeaderSize) return std::nullopt;
  } else {
    return std::nullopt;
  }
  // Every size is checked before it takes part in any arithmetic, and the
  // glyphs must lie inside the file.
  if (width == 0 || width > kMaxGlyphWidth || height == 0 || height > kMaxGlyphHeight ||
      count == 0 || count > kMaxGlyphs)
    return std::nullopt;
  const uint32_t bytes_per_row = (width + 7) / 8;
  if (glyph_size != bytes_per_row * height || glyphs_at > b.size() ||
      (b.size() - glyphs_at) / glyph_size < count)
    return std::nullopt;
  const size_t glyph_bytes = static_cast<size_t>(count) * glyph_size;
  font.width_ = static_cast<int>(width);
  font.height_ = static_cast<int>(height);
  font.bytes_per_row_ = static_cast<int>(bytes_per_row);
  font.glyph_count_ = static_cast<int>(count);
  font.glyphs_.assign(b.begin() + static_cast<std::ptrdiff_t>(glyphs_at),
                      b.begin() + static_cast<std::ptrdiff_t>(glyphs_at + glyph_bytes));
  table = glyphs_at + glyph_bytes;
  if (has_table) {
    const std::string_view text(reinterpret_cast<const char*>(b.data()), b.size());
    int glyph = 0;
    size_t at = table;
    while (at < b.size() && glyph < font.glyph_count_) {
      if (utf8_table) {
        if (b[at] == 0xFF) {
          ++glyph;
          ++at;
        } else if (b[at] == 0xFE) {
          ++at;  // start of multi-character sequences: skipped until the glyph ends
          while (at < b.size() && b[at] != 0xFF) ++at;
        } else {
          const std::optional<char32_t> cp = DecodeUtf8(text, at);
          if (!cp) break;
          font.unicode_.emplace(*cp, glyph);
        }
      } else {
        if (at + 1 >= b.size()) break;
        const uint16_t value = static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
        at += 2;
        if (value == 0xFFFF) {
          ++glyph;
        } else if (value == 0xFFFE) {
          while (at + 1 < b.size() && (b[at] | (b[at + 1] << 8)) != 0xFFFF) at += 2;
        } else {
          font.unicode_.emplace(value, glyph);
        }
      }
    }
  }
  return font;
}

int PsfFont::GlyphFor(char32_t code_point) const {
  if (unicode_.empty())
    return code_point < static_cast<char32_t>(glyph_count_) ? static_cast<int>(code_point) : -1;
  auto it = unicode_.find(code_point);
  if (it != unicode_.end()) return it->second;
  it = unicode_.find(U'?');
  return it == unicode_.end() ? -1 : it->second;
}

bool PsfFont::GlyphPixel(int glyph, int x, int y) const {
  if (glyph < 0 || glyph >= glyph_count_ || x < 0 || y < 0 || x >= width_ || y >= height_)
    return false;
  const size_t row = static_cast<size_t>(glyph) * bytes_per_row_ * height_ +
                     static_cast<size_t>(y) * bytes_per_row_;
  return glyphs_[row + x / 8] & (0x80 >> (x % 8));
}

}  // namespace mode13
