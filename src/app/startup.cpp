/*
 * Takes the editor from the machine checks to its main loop. RunEditor seeds the random numbers,
 * checks display, mouse and memory, prints the greeting while it times the machine, loads a
 * picture if one was named, and then stays in the main loop. A missing display or too little
 * memory ends the program through ProgramEnd before the greeting. Failures caught on the way are
 * turned into a number on the fatal-error screen, which ends through ProgramEnd as well.
 */
#include "app/startup.h"

#include <new>
#include <stdexcept>

#include "editor/dialogs.h"
#include "app/main_loop.h"
#include "convert/import_load.h"
#include "imagefile/load_command.h"
#include "editor/messages.h"
#include "platform/cp437.h"
#include "platform/program_end.h"

namespace mode13 {
namespace {

constexpr int kMinimumDataMemory = 100000;
constexpr int kUnexpectedFailure = 51;  // "internal error"

// BASIC's numeric print format: a blank for the sign of a non-negative number,
// the digits, one trailing blank.
std::string NumericText(int64_t value) {
  // The blank stands where a minus sign would: 51 gives " 51 ", and -5 gives "-5 ".
  std::string text = value < 0 ? "" : " ";
  text += std::to_string(value);
  text += ' ';
  return text;
}

// A number in a BASIC numeric picture of `positions` digit places: padded with
// blanks in front, or whole behind a "%" when it does not fit.
std::string NumericPicture(int64_t value, size_t positions) {
  const std::string digits = std::to_string(value);
  // The size is compared before the subtraction, which is unsigned and would wrap for a number
  // that is too long. With one position, 3 gives "3" and 12 gives "%12".
  std::string text = digits.size() > positions ? "%" : std::string(positions - digits.size(), ' ');
  text += digits;
  return text;
}

std::string ButtonsText(int count) {
  std::string text = "(";
  text += NumericPicture(count, 1);
  text += " buttons)";
  return text;
}

// Whole kilobytes, rounded down, with the padding of the picture cut off again: 655360 bytes give
// "640 kb)". The opening bracket is not part of the result.
std::string KilobytesText(int64_t bytes) {
  std::string text = NumericPicture(bytes / 1024, 6) + " kb)";
  return text.substr(text.find_first_not_of(' '));
}

}  // namespace

void SystemCheck(Editor& editor) {
  Machine& machine = editor.machine;
  machine.Print(msg::kVgaLabel);
  if (!machine.GetHost().HasDisplay()) {
    machine.Print(msg::kNotFound);
    machine.EndLine();
    throw ProgramEnd{1};
  }
  machine.Print(msg::kOk);
  machine.EndLine();

  machine.Print(msg::kMouseLabel);
  const int buttons = machine.MouseReset();
  // Zero buttons means no mouse. Unlike the other two checks this one does not end the program; it
  // is just remembered in MousePresent.
  editor.MousePresent = buttons != 0;
  if (editor.MousePresent) {
    machine.Print(std::string(msg::kOk) + "  " + ButtonsText(buttons));
  } else {
    machine.Print(msg::kNotFound);
  }
  machine.EndLine();

  machine.Print(msg::kMemoryLabel);
  const int64_t bytes = machine.FreeDataMemory();
  const std::string kilobytes = KilobytesText(bytes);
  // The limit itself is not enough: exactly 100000 bytes, shown as 97 kb, ends the program.
  if (bytes > kMinimumDataMemory) {
    machine.Print(std::string(msg::kOk) + "  (" + kilobytes);
    machine.EndLine();
  } else {
    machine.Print(std::string(msg::kNotEnough) + kilobytes);
    machine.EndLine();
    throw ProgramEnd{1};
  }
}

void SpeedCalibration(Editor& editor, const std::string& command_line) {
  Machine& machine = editor.machine;
  // The text is upper-cased first, so "/q" turns the sound off too.
  editor.SoundEnabled = AsciiUpper(command_line).find("/Q") == std::string::npos;
  TextCursor(editor, false);
  machine.Print(std::string(msg::kAuthor) + MODE13_AUTHOR_CONTACT);
  machine.EndLine();
  machine.Print(msg::kPressF1);
  machine.EndLine();
  machine.Print(msg::kTestingSpeed);
  machine.EndLine();

  // Counts how many clock reads fit into one second, stopping early at a million on a fast
  // machine. The count then ends at 1000001, so SpeedFactor is at most 2500; a count below 400
  // gives 0. A float still holds whole numbers of this size exactly, so adding 1 keeps working.
  const float t_end = machine.Clock() + 1.0f;
  volatile float i = 1;  // the count must survive an optimising build
  while (i <= 1000000.0f) {
    if (machine.Clock() > t_end) break;
    i = i + 1;
  }
  editor.SpeedFactor = static_cast<int>(static_cast<int64_t>(i) / 400);
  SetScreen(editor, kGraphicsMode);
}

void FatalErrorScreen(Editor& editor, int error_number) {
  Machine& machine = editor.machine;
  SetScreen(editor, kTextMode);
  machine.Print(std::string(msg::kErrorOccurred) + NumericText(error_number));
  machine.EndLine();
  machine.EndLine();
  machine.Print(msg::kPleaseReport);
  machine.EndLine();
  machine.Print(std::string(msg::kMailTo) + MODE13_AUTHOR_CONTACT);
  machine.EndLine();
  throw ProgramEnd{3};
}

void RunEditor(Editor& editor, const std::string& command_line, const std::string& picture) {
  editor.Random.seed(static_cast<uint32_t>(editor.machine.Clock() * 1000.0f));
  // bad_alloc needs its handler before that of std::exception, its base class, or it would be
  // reported as 51. The ProgramEnd that FatalErrorScreen throws inside a handler is not caught by
  // the neighbouring ones, so it leaves RunEditor.
  try {
    SystemCheck(editor);
    SpeedCalibration(editor, command_line);
    if (!picture.empty()) LoadOrImport(editor, picture);
    MainLoop(editor);
  } catch (const MachineError& error) {
    FatalErrorScreen(editor, error.Number());
  } catch (const std::bad_alloc&) {
    FatalErrorScreen(editor, machine_error::kOutOfMemory);
  } catch (const std::exception&) {
    FatalErrorScreen(editor, kUnexpectedFailure);
  }
}

}  // namespace mode13
