// mode13 in a web page: the editor on the page's file system, with the web host.
#include <memory>
#include <string>

#include "app/startup.h"
#include "editor/editor.h"
#include "hosts/web/web_host.h"
#include "platform/cp437.h"
#include "platform/machine.h"
#include "platform/program_end.h"
#include "platform/text_console.h"

// The page passes the words of its address's query as arguments: the window's
// --square-pixels and --no-mouse, and the program's own command line (/Q).
int main(int argc, char** argv) {
  mode13::WebHostOptions options;
  std::string command_line;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--square-pixels") {
      options.square_pixels = true;
    } else if (arg == "--no-mouse") {
      options.mouse = false;
    } else {
      if (!command_line.empty()) command_line += ' ';
      command_line += arg;
    }
  }
  // The host (with its display snapshot) and the machine are large: on the
  // heap, as wasm's small stack has no guard page.
  auto host_owner = std::make_unique<mode13::WebHost>(options);
  mode13::WebHost& host = *host_owner;
  auto machine_owner = std::make_unique<mode13::Machine>(host, mode13::DosFiles("/files"));
  mode13::Machine& machine = *machine_owner;
  auto editor = std::make_unique<mode13::Editor>(machine);
  int status = 0;
  try {
    mode13::RunEditor(*editor, command_line);
  } catch (const mode13::ProgramEnd& end) {
    status = end.exit_status;
  }
  host.Finish(machine, status, mode13::Cp437GlyphsToUtf8(machine.TextSinceGraphics()));
  return status;
}
