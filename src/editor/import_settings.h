#pragma once
// How pictures of other formats are brought onto the screen (the hosts'
// import), and what the editor remembers of the last one.
#include <string>

namespace mode13 {

enum class Dither { kNone, kOrdered, kDiffusion };

struct ImportSettings {
  Dither dither = Dither::kDiffusion;
  // Where converted pictures are written (a DOS name of a folder; "" is the
  // current folder).
  std::string folder;
  // The converted file last loaded and the name of the picture it came from,
  // which the title shows instead.
  std::string converted_name;
  std::string original_name;
  // Why the last import failed, until the next one.
  std::string notice;
};

}  // namespace mode13
