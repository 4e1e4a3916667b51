#include "palette/palette_file.h"

#include <algorithm>
#include <string>
#include <vector>

#include "editor/dialogs.h"
#include "editor/messages.h"
#include "editor/palette_ports.h"
#include "platform/draw.h"

namespace mode13 {
namespace {

constexpr float kMessageSeconds = 2;

// Puts the picture and the colours on show aside and opens the dialog.
void BeginPaletteDialog(Editor& editor, std::string_view title) {
  // Both copies come before the switch to text mode, because a mode change can reload the colour
  // table.
  CopyBuffer(editor.ScreenBuffer, editor.ScratchBuffer);
  ReadDacToPalette(editor, kScratchPalette);
  SetScreen(editor, kTextMode);
  editor.machine.Print(title);
  editor.machine.EndLine();
  editor.machine.EndLine();
}

// Asks until the name is empty or `usable` accepts it: a file to read must
// exist, a name to save under must be free (of anything, not only files).
template <class Usable>
std::string AskFileName(Editor& editor, Usable usable) {
  for (;;) {
    std::string name = InputLine(editor, msg::kEnterFilename);
    // The empty test comes first, so giving no name ends the loop without a file lookup; both
    // callers take it as a cancel.
    if (name.empty() || usable(editor.machine.Files(), name)) return name;
  }
}

void ShowResult(Editor& editor, std::string_view message) {
  editor.machine.Print(message);
  editor.machine.EndLine();
  WaitKeyOrTimeout(editor, kMessageSeconds);
}

// File errors are reported as a failed save, never as a program error; a
// failed save leaves no file of its own behind.
bool WritePaletteFile(Editor& editor, const std::string& name) {
  DosFile file;
  if (editor.machine.Files().Create(name, file) != file_error::kNone) return false;
  const PaletteFileBytes bytes = EncodePaletteFile(editor.Bank, kScratchPalette);
  // The result of Write is handed to FinishWrite, which closes the file in any case, so an error
  // that shows only on closing also counts as a failed save.
  return file.FinishWrite(file.Write(bytes.data(), bytes.size())) == file_error::kNone;
}

// Reads the file into the working copy; returns the message that says how it
// went. A file that cannot be opened or read is not called "not a palette file".
std::string_view ReadPaletteFile(Editor& editor, const std::string& name) {
  DosFile file;
  std::vector<uint8_t> bytes;
  if (editor.machine.Files().OpenRead(name, file) != file_error::kNone ||
      file.Read(kPaletteFileSize, bytes) != file_error::kNone) {
    return msg::kErrorLoadingPalette;
  }
  const std::optional<PaletteColours> colours = DecodePaletteFile(bytes);
  if (!colours) return msg::kNotAPaletteFile;
  StorePaletteColours(*colours, editor.Bank, kScratchPalette);
  return msg::kPaletteLoaded;
}

}  // namespace

PaletteFileBytes EncodePaletteFile(const PaletteBank& bank, int palette) {
  PaletteFileBytes bytes{};
  std::copy(kPaletteSignature.begin(), kPaletteSignature.end(), bytes.begin());
  size_t at = kPaletteSignature.size();
  for (int entry = 0; entry < 256; ++entry) {
    // Components count from 1 in the bank, so component c of entry e lands at byte 9 + 3 * e + c -
    // 1: green of entry 2 at 16, blue of entry 255 at 776, the last byte.
    for (int component = 1; component <= 3; ++component)
      bytes[at++] = bank(palette, component, entry);
  }
  return bytes;
}

std::optional<PaletteColours> DecodePaletteFile(std::span<const uint8_t> bytes) {
  // The size test must stay first, since std::equal reads nine bytes without checking that they
  // are there.
  if (bytes.size() < kPaletteFileSize ||
      !std::equal(kPaletteSignature.begin(), kPaletteSignature.end(), bytes.begin())) {
    return std::nullopt;
  }
  PaletteColours colours{};
  std::copy_n(bytes.begin() + kPaletteSignature.size(), kPaletteColourBytes, colours.begin());
  return colours;
}

void StorePaletteColours(const PaletteColours& colours, PaletteBank& bank, int palette) {
  size_t at = 0;
  for (int entry = 0; entry < 256; ++entry) {
    for (int component = 1; component <= 3; ++component)
      bank(palette, component, entry) = colours[at++];
  }
}

bool SavePalette(Editor& editor) {
  BeginPaletteDialog(editor, msg::kSavePaletteTitle);
  const std::string name = AskFileName(
      editor, [](const DosFiles& files, const std::string& n) { return !files.NameInUse(n); });
  const bool saved = !name.empty() && WritePaletteFile(editor, name);
  if (!name.empty()) ShowResult(editor, saved ? msg::kPaletteSaved : msg::kErrorSavingPalette);
  LeaveTextDialog(editor);
  return saved;
}

bool LoadPalette(Editor& editor) {
  BeginPaletteDialog(editor, msg::kLoadPaletteTitle);
  const std::string name = AskFileName(
      editor, [](const DosFiles& files, const std::string& n) { return files.FindFirst(n); });
  bool loaded = false;
  if (!name.empty()) {
    const std::string_view result = ReadPaletteFile(editor, name);
    ShowResult(editor, result);
    loaded = result == msg::kPaletteLoaded;
  }
  LeaveTextDialog(editor);
  return loaded;
}

}  // namespace mode13
