#include "editor/work_status.h"

#include "platform/cp437.h"

namespace mode13 {

void ReportWorkStatus(Editor& editor, int entry, std::array<uint8_t, 3> colour) {
  WorkStatus status;
  if (!editor.CurrentFileName.empty()) {
    // A converted picture is known by the file it came from.
    status.file_name = editor.CurrentFileName == editor.Import.converted_name
                           ? editor.Import.original_name
                           : editor.machine.Files().NameOnDisk(editor.CurrentFileName);
  }
  status.notice = Cp437ToUtf8(editor.Import.notice);
  status.palette = editor.CurrentPalette;
  status.entry = entry;
  if (entry >= 0) status.colour = colour;
  editor.machine.ShowStatus(status);
}

}  // namespace mode13
