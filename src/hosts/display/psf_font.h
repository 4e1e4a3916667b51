#pragma once
// A bitmap console font in PSF format (version 1 or 2, optionally gzipped),
// with its Unicode table, as Debian's console-setup ships them.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mode13 {

class PsfFont {
 public:
  // Parses the bytes of a PSF file (already decompressed).
  static std::optional<PsfFont> Parse(const std::vector<uint8_t>& bytes);
  // Loads a .psf or .psf.gz file.
  static std::optional<PsfFont> Load(const std::string& path);
  // $MODE13_FONT's font, else the first usable 8 x 16 font among the console-setup
  // fonts; a named font that cannot be used is reported on stderr.
  static std::optional<PsfFont> LoadDefault();

  int Width() const { return width_; }
  int Height() const { return height_; }
  // The glyph shown for a code point: its own, else "?", else -1.
  int GlyphFor(char32_t code_point) const;
  bool GlyphPixel(int glyph, int x, int y) const;

 private:
  int width_ = 0;
  int height_ = 0;
  int bytes_per_row_ = 0;
  int glyph_count_ = 0;
  std::vector<uint8_t> glyphs_;
  std::map<char32_t, int> unicode_;
};

}  // namespace mode13
