/*
 * Takes a file name from a prompt, the caller or the last successful load, picks the reader by
 * extension and puts the picture on the screen. A load passes through AskForPicture, which repeats
 * until OpenImageFile succeeds; a reload calls OpenImageFile directly with the stored name. Both
 * then copy the screen into the undo buffer, so the two agree after a load. Reader codes are small
 * numbers that differ in meaning between formats, so the extension travels with the code until the
 * message is chosen.
 */
#include "imagefile/load_command.h"

#include <string_view>

#include "editor/dialogs.h"
#include "editor/messages.h"
#include "editor/palette_ports.h"
#include "imagefile/bmp_reader.h"
#include "imagefile/gif_reader.h"
#include "imagefile/pcx_reader.h"
#include "palette/palette_builders.h"
#include "platform/cp437.h"
#include "platform/draw.h"

namespace mode13 {
namespace {

struct LoadError {
  std::string_view extension;
  ReaderResult code;
  std::string_view message;
};

// Rows are found by extension and code together, since the numbers overlap: 5 is kTooLarge for PCX
// but kCannotHandle for GIF. BMP has no rows, so its failures get only the general message of
// OpenImageFile.
constexpr LoadError kLoadErrors[] = {
    {"PCX", pcx_result::kFileNotFound, msg::kFileNotFound},
    {"PCX", pcx_result::kWrongVersion, msg::kWrongPcxVersion},
    {"PCX", pcx_result::kNot256Colours, msg::kNot256ColorPcx},
    {"PCX", pcx_result::kTooSmall, msg::kPcxTooSmall},
    {"PCX", pcx_result::kTooLarge, msg::kPcxTooLarge},
    {"PCX", pcx_result::kReadError, msg::kPcxReadError},
    {"GIF", gif_result::kFileNotFound, msg::kFileNotFound},
    {"GIF", gif_result::kWrongVersion, msg::kWrongGifVersion},
    {"GIF", gif_result::kBadScreenDescriptor, msg::kBadScreenDescriptor},
    {"GIF", gif_result::kErrorInFile, msg::kErrorInGif},
    {"GIF", gif_result::kCannotHandle, msg::kCannotHandleGif},
};

// A result for a name no reader takes; callers check the extension first.
constexpr ReaderResult kNoReader = -1;

// The comparison is case-sensitive; names from the prompt pass because AnswerFileName puts them in
// upper case first.
bool IsImageExtension(const std::string& extension) {
  return extension == "BMP" || extension == "PCX" || extension == "GIF";
}

ReaderResult ReadByExtension(Editor& editor, const std::string& extension,
                             const std::string& name) {
  if (extension == "BMP") return ReadBmp(editor, name, 0, 0);
  // PCX goes to the scratch buffer, so a read that fails never overwrites ScreenBuffer with half a
  // picture; OpenImageFile copies it over on success.
  if (extension == "PCX") return ReadPcx(editor, name, editor.ScratchBuffer);
  if (extension == "GIF") return ReadGif(editor, name, 0, 0);
  return kNoReader;
}

// The name check of the load dialog: prints why a name cannot be loaded.
bool NameIsLoadable(Editor& editor, const std::string& name) {
  Machine& machine = editor.machine;
  // Existence is tested before the format, so a missing X.TXT is reported as not found, not as an
  // unknown format.
  if (!machine.Files().FindFirst(name)) {
    machine.Print(std::string(msg::kCouldNotFind) + name);
    machine.EndLine();
    return false;
  }
  const std::string extension = FileExtension(name);
  if (!IsImageExtension(extension)) {
    machine.Print(std::string(msg::kUnknownFormat) + extension);
    machine.EndLine();
    return false;
  }
  return true;
}

// The answer to the file-name prompt: `given` as if typed, or what the user types.
std::string AnswerFileName(Editor& editor, const std::string& given) {
  if (given.empty()) return AsciiUpper(InputLine(editor, msg::kEnterFilename));
  editor.machine.Print(std::string(msg::kEnterFilename) + given);
  editor.machine.EndLine();
  return AsciiUpper(given);
}

// Asks for names until one loads; an empty name ends the program. A `first`
// name is taken as the first answer.
void AskForPicture(Editor& editor, std::string first) {
  Machine& machine = editor.machine;
  for (;;) {
    const std::string name = AnswerFileName(editor, first);
    // Without this a given name that fails would be tried again forever; once it is empty, the
    // next round asks the user.
    first.clear();
    if (name.empty()) {
      machine.Print(msg::kQuitting);
      machine.EndLine();
      // This call must not return: the loop would go on to look up the empty name.
      ShowBanner(editor);
    }
    if (!NameIsLoadable(editor, name)) continue;
    if (OpenImageFile(editor, name)) return;
    machine.EndLine();
  }
}

}  // namespace

void ShowLoadError(Editor& editor, const std::string& extension, ReaderResult code) {
  for (const LoadError& error : kLoadErrors) {
    if (error.extension == extension && error.code == code) {
      editor.machine.Print(error.message);
      editor.machine.EndLine();
      return;
    }
  }
}

bool OpenImageFile(Editor& editor, const std::string& name) {
  // Graphics mode comes before the read because a GIF is drawn while it is decoded.
  SetScreen(editor, kGraphicsMode);
  const std::string extension = FileExtension(name);
  const ReaderResult result = ReadByExtension(editor, extension, name);
  if (result != kReadOk) {
    BeepError(editor);
    SetScreen(editor, kTextMode);
    editor.machine.Print(msg::kUnableToDisplay);
    editor.machine.EndLine();
    ShowLoadError(editor, extension, result);
    return false;
  }
  BeepDone(editor);
  if (extension == "PCX") CopyBuffer(editor.ScratchBuffer, editor.ScreenBuffer);
  // Set only after success, so a failed load leaves ReloadImage with the previous picture's name.
  editor.CurrentFileName = name;
  editor.CurrentFileNameOnDisk = editor.machine.Files().NameOnDisk(name);
  editor.Unsaved.picture = false;
  return true;
}

void LoadImageCommand(Editor& editor) {
  LoadNamedImage(editor, "");
}

void LoadNamedImage(Editor& editor, const std::string& name) {
  Machine& machine = editor.machine;
  EnterTextDialog(editor);
  machine.Print(msg::kLoadTitle);
  machine.EndLine();
  if (editor.ImageLoaded) {
    machine.EndLine();
    machine.Print(msg::kImageWillBeLost);
    TextCursor(editor, true);
    const bool go_on = AskYesNo(editor);
    TextCursor(editor, false);
    if (!go_on) {
      LeaveTextDialog(editor);
      return;
    }
  }
  machine.EndLine();
  // Returns only once a picture is loaded, with graphics mode already set by OpenImageFile; that
  // is why LeaveTextDialog is called only on the refusal above.
  AskForPicture(editor, name);
  editor.ImageLoaded = true;
  CopyBuffer(editor.ScreenBuffer, editor.UndoBuffer);
  DerivePredefinedPalettes(editor);
  editor.Unsaved.palettes[6] = false;  // it holds the picture's colours now
}

void ReloadImage(Editor& editor) {
  if (editor.CurrentFileName.empty()) {
    BeepError(editor);
    return;
  }
  if (!OpenImageFile(editor, editor.CurrentFileName)) return;
  CopyBuffer(editor.ScreenBuffer, editor.UndoBuffer);
  editor.CurrentPalette = 0;
  ApplyPalette(editor, 0);
  CopyPalette(editor.Bank, 0, 6);
  editor.Unsaved.palettes[6] = false;
}

}  // namespace mode13
