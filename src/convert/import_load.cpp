/*
 * Loads a named picture into the editor, converting it to a BMP first when the readers do not take
 * it. LoadOrImport asks NeedsImport, then either loads the file directly or has ImportToFolder
 * write a new BMP and loads that. An empty string stands for success; a message goes to Refuse and
 * ends the import before anything is loaded.
 */
#include "convert/import_load.h"

#include "convert/convert_file.h"
#include "editor/dialogs.h"
#include "editor/work_status.h"
#include "imagefile/load_command.h"
#include "platform/cp437.h"

namespace mode13 {
namespace {

// The name of the picture without its folders and extension.
std::string Stem(const std::string& name) {
  const size_t slash = name.find_last_of('/');
  std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  const size_t dot = base.find_last_of('.');
  // Only the last extension goes, and a leading dot is part of the name: "art/sky.v2.png" gives
  // "sky.v2", while ".png" stays ".png".
  if (dot != std::string::npos && dot > 0) base.resize(dot);
  return base.empty() ? "picture" : base;
}

// NAME.bmp in the import folder, or NAME-2.bmp, ... when that is taken:
// nothing there is ever overwritten.
std::string FreeName(const DosFiles& files, const std::string& folder, const std::string& stem) {
  const std::string prefix = folder.empty() ? "" : folder + "/";
  std::string name = prefix + stem + ".bmp";
  for (int n = 2; files.NameInUse(name) && n < 10000; ++n) {
    name = prefix + stem + "-" + std::to_string(n) + ".bmp";
  }
  return name;
}

void Refuse(Editor& editor, const std::string& why) {
  // The notice keeps the text as given; the host gets it as UTF-8.
  editor.Import.notice = why;
  editor.machine.GetHost().ReportNotice(Cp437GlyphsToUtf8(why));
  ReportWorkStatus(editor);
}

}  // namespace

bool NeedsImport(const DosFiles& files, const std::string& name) {
  FileReader reader;
  std::span<const uint8_t> bytes;
  return convert::ReadWholeFile(files, name, reader, bytes).empty() &&
         !convert::ReadersTake(FileExtension(name), bytes);
}

std::string ImportToFolder(const DosFiles& files, const std::string& name,
                           const std::string& folder, Dither dither, std::string& converted) {
  // Set before the conversion runs, so the caller finds a name here even when a message is
  // returned.
  converted = FreeName(files, folder, Stem(name));
  convert::ConvertOptions options;
  options.dither = dither;
  return convert::ConvertFile(files, name, converted, options, files.NameOnDisk(name));
}

void LoadOrImport(Editor& editor, const std::string& name) {
  const DosFiles& files = editor.machine.Files();
  editor.Import.notice.clear();
  if (!NeedsImport(files, name)) {
    LoadNamedImage(editor, name);
    return;
  }
  std::string bmp;
  const std::string why =
      ImportToFolder(files, name, editor.Import.folder, editor.Import.dither, bmp);
  if (!why.empty()) {
    Refuse(editor, why);
    return;
  }
  LoadNamedImage(editor, bmp);
  // The current file name tells whether the load took the BMP. If it did not, the earlier pair of
  // names stays as it was.
  if (editor.CurrentFileName == AsciiUpper(bmp)) {
    editor.Import.converted_name = editor.CurrentFileName;
    editor.Import.original_name = files.NameOnDisk(name);
  }
  ReportWorkStatus(editor);
}

}  // namespace mode13
