// mode13 in a web page: the editor on the page's file system, with the web host.
#include <emscripten/emscripten.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/startup.h"
#include "convert/convert_file.h"
#include "convert/convert_picture.h"
#include "convert/import_load.h"
#include "editor/dialogs.h"
#include "editor/editor.h"
#include "hosts/web/web_host.h"
#include "platform/cp437.h"
#include "platform/machine.h"
#include "platform/program_end.h"
#include "platform/text_console.h"

namespace {

constexpr char kFolder[] = "/files";

// A word of the command line that names a file of the page's folder is the
// picture to load after the start-up, as the window's command line has it.
bool NamesFile(const std::string& word) {
  std::error_code error;
  return word.find('/') == std::string::npos &&
         std::filesystem::is_regular_file(std::string(kFolder) + "/" + word, error);
}

}  // namespace

// The page's import of an added file: a picture that F3's readers do not take
// is converted to NAME.bmp beside it, so that F3 finds it; a file whose name
// is not a picture's (a palette file) is only kept. Returns 0 when
// nothing was to be done, 1 with the new file's name in `message`, -1 with
// why not. `dither` is "none", "ordered" or "diffusion".
extern "C" EMSCRIPTEN_KEEPALIVE int mode13_import(const char* name, const char* dither,
                                                  char* message, int size) {
  const mode13::DosFiles files(kFolder);
  const std::string dos_name = mode13::HostNameToCp437(name);
  mode13::Dither mode = mode13::Dither::kDiffusion;
  mode13::ParseDither(dither, mode);
  if (!mode13::convert::PictureExtension(mode13::FileExtension(dos_name)) ||
      !mode13::NeedsImport(files, dos_name)) {
    return 0;
  }
  std::string converted;
  const std::string why = mode13::ImportToFolder(files, dos_name, "", mode, converted);
  const std::string text = mode13::Cp437GlyphsToUtf8(why.empty() ? files.NameOnDisk(converted) : why);
  std::snprintf(message, static_cast<size_t>(size), "%s", text.c_str());
  return why.empty() ? 1 : -1;
}

// The page passes the words of its address's query as arguments: the window's
// --square-pixels and --no-mouse, the program's own command line (/Q), and a
// picture of the page's files to load (index.html?sunset.pcx).
int main(int argc, char** argv) {
  mode13::WebHostOptions options;
  std::string command_line;
  std::string picture;
  mode13::Dither dither = mode13::Dither::kDiffusion;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--square-pixels") {
      options.square_pixels = true;
    } else if (arg == "--no-mouse") {
      options.mouse = false;
    } else if (arg.starts_with("--dither=")) {
      mode13::ParseDither(arg.substr(9), dither);
    } else {
      if (!command_line.empty()) command_line += ' ';
      command_line += arg;
      if (picture.empty() && NamesFile(arg)) picture = mode13::HostNameToCp437(arg);
    }
  }
  // The host (with its display snapshot) and the machine are large: on the
  // heap, as wasm's small stack has no guard page.
  auto host_owner = std::make_unique<mode13::WebHost>(options);
  mode13::WebHost& host = *host_owner;
  auto machine_owner = std::make_unique<mode13::Machine>(host, mode13::DosFiles(kFolder));
  mode13::Machine& machine = *machine_owner;
  auto editor = std::make_unique<mode13::Editor>(machine);
  editor->Import.dither = dither;
  int status = 0;
  try {
    mode13::RunEditor(*editor, command_line, picture);
  } catch (const mode13::ProgramEnd& end) {
    status = end.exit_status;
  }
  host.Finish(machine, status, mode13::Cp437GlyphsToUtf8(machine.TextSinceGraphics()));
  return status;
}
