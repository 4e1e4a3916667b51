/*
 * Turns the editor's state into one line of UTF-8 text and hands it to the machine together with a
 * flag for unsaved work: ReportWorkStatus fills a WorkStatus, and StatusText joins its parts,
 * leaving out the empty ones.
 */
#include "editor/work_status.h"

#include "platform/cp437.h"

namespace mode13 {
namespace {

constexpr const char* kSeparator = " \u2014 ";  // an em dash between blanks

}  // namespace

std::string StatusText(const WorkStatus& status) {
  std::string text;
  if (!status.file_name.empty()) text += status.file_name + kSeparator;
  text += "palette " + std::to_string(status.palette);
  // Entry 0 is a real entry, so only a negative number leaves the colour out.
  if (status.entry >= 0) {
    text += kSeparator + std::string("entry ") + std::to_string(status.entry) + ":";
    for (uint8_t value : status.colour) text += " " + std::to_string(value);
  }
  if (!status.notice.empty()) text += kSeparator + status.notice;
  return text;
}

void ReportWorkStatus(Editor& editor, int entry, std::array<uint8_t, 3> colour, bool editing) {
  WorkStatus status;
  // A converted picture is known by the file it came from.
  status.file_name =
      !editor.CurrentFileName.empty() && editor.CurrentFileName == editor.Import.converted_name
          ? editor.Import.original_name
          : editor.CurrentFileNameOnDisk;
  status.notice = Cp437GlyphsToUtf8(editor.Import.notice);
  status.palette = editor.CurrentPalette;
  status.entry = entry;
  if (entry >= 0) status.colour = colour;
  // An edit in progress counts as unsaved even while Unsaved holds nothing.
  editor.machine.ShowStatus({StatusText(status), editing || editor.Unsaved.Any()});
}

}  // namespace mode13
