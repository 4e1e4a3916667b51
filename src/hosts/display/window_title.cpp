#include "hosts/display/window_title.h"

namespace mode13 {
namespace {

constexpr const char* kSeparator = " \u2014 ";  // an em dash between blanks

}  // namespace

std::string WindowTitle(const WorkStatus& status) {
  std::string title = "mode13";
  if (!status.file_name.empty()) title += kSeparator + status.file_name;
  title += kSeparator + std::string("palette ") + std::to_string(status.palette);
  if (status.entry >= 0) {
    title += kSeparator + std::string("entry ") + std::to_string(status.entry) + ":";
    for (uint8_t value : status.colour) title += " " + std::to_string(value);
  }
  if (!status.notice.empty()) title += kSeparator + status.notice;
  return title;
}

}  // namespace mode13
