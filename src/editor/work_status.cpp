/*
 * Gathers the file name, palette and edited entry into one status for the machine; with a negative
 * entry the colour argument is ignored.
 */
#include "editor/work_status.h"

namespace mode13 {

void ReportWorkStatus(Editor& editor, int entry, std::array<uint8_t, 3> colour) {
  WorkStatus status;
  if (!editor.CurrentFileName.empty()) {
    status.file_name = editor.machine.Files().NameOnDisk(editor.CurrentFileName);
  }
  status.palette = editor.CurrentPalette;
  status.entry = entry;
  if (entry >= 0) status.colour = colour;
  editor.machine.ShowStatus(status);
}

}  // namespace mode13
