// mode13: a full-screen editor for 320 x 200 pictures in 256 colours.
#include <cctype>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "app/startup.h"
#include "convert/convert_file.h"
#include "convert/convert_picture.h"
#include "convert/private_folder.h"
#include "hosts/capture/still_gif.h"
#include "editor/editor.h"
#include "hosts/display/scaling.h"
#include "hosts/launch/menu_start.h"
#include "hosts/script/script_host.h"
#include "platform/cp437.h"
#include "platform/machine.h"
#include "platform/program_end.h"
#ifdef MODE13_HAVE_SDL
#include "hosts/sdl/sdl_host.h"
#endif

namespace {

constexpr const char* kUsage =
    "usage: mode13 [/Q] [options] [PICTURE]\n"
    "  /Q                 no tones (also inside a longer argument, in any letter case)\n"
    "  PICTURE            a picture to load after the start-up checks: .bmp, .pcx and\n"
    "                     .gif as F3 loads them; PNG, JPEG, TGA, PNM, PSD and other\n"
    "                     BMPs converted to the screen first\n"
    "  --convert IN OUT   convert the picture IN to OUT (a new file: an 8-bit BMP, or a GIF\n"
    "                     when OUT ends in .gif), and end\n"
    "  --dither MODE      how conversions dither: diffusion (the default), ordered or none\n"
    "  --script FILE      run headless with keys and mouse from FILE\n"
    "  --dump DIR         after a headless run, write the screen, memory and console to DIR\n"
    "  --shot FILE.png    after a headless run, write the screen to FILE.png\n"
    "  --record FILE.gif  record a headless run as an animated GIF, its tones in FILE.wav\n"
    "  --no-mouse         run as if no mouse were installed\n"
    "  --scale N          window size: N times 320 x 240, 320 x 200 with --square-pixels\n"
    "                     (default 3; at most the desktop's free area)\n"
    "  --fullscreen       start in full screen (Alt+Enter toggles)\n"
    "  --square-pixels    show square pixels instead of the 4:3 picture of a VGA monitor\n"
    "  --scaling MODE     sharp (even pixels, the default) or nearest\n"
    "  --capture-4x3      screenshots also as 1280 x 960 pictures of the monitor\n"
    "  --from-menu [FILE] started from the desktop: work in FILE's folder and load it,\n"
    "                     else in the Pictures folder (or home); FILE is taken whole\n"
    "  --help             this list\n"
    "  --version          the program's version\n"
    "keys in the window and the page (none reaches the editor):\n"
    "  Ctrl+F5            screenshot: mode13-NNNN.png in the working folder\n"
    "  Ctrl+Alt+F5        start or stop a recording: mode13-NNNN.gif and .wav\n"
    "                     (also Ctrl+Shift+F5)\n"
    "script tokens: shot FILE.png, record FILE.gif, stop\n"
    "environment:\n"
    "  MODE13_FONT=FILE   the text screen's console font (PSF, .psf or .psf.gz, 8 x 16)\n";

struct Options {
  std::string script;
  std::string dump;
  std::string shot;
  std::string record;
  bool mouse = true;
  int scale = 3;
  bool fullscreen = false;
  bool square_pixels = false;
  bool capture_4x3 = false;
  std::string scaling = "sharp";
  mode13::Dither dither = mode13::Dither::kDiffusion;
  std::string convert_in, convert_out;
  // The arguments that are not the host's own options or their values: the
  // program's own command line, searched for "/Q".
  std::string command_line;
  std::string picture;
  // --from-menu and the file the desktop passed with it (host text).
  bool from_menu = false;
  std::string menu_file;
};

bool HoldsQuietSwitch(const std::string& arg) {
  // Compares neighbouring pairs, so "x/qy" matches. Writing i + 1 < size rather than i < size - 1
  // matters for an empty argument, where the unsigned subtraction would wrap to a huge bound.
  for (size_t i = 0; i + 1 < arg.size(); ++i) {
    if (arg[i] == '/' && (arg[i + 1] == 'q' || arg[i + 1] == 'Q')) return true;
  }
  return false;
}

bool RefuseTwoPictures(const std::string& first, const std::string& second, int& exit_status) {
  std::fprintf(stderr, "mode13: one picture at a time (%s and %s)\n%s", first.c_str(),
               second.c_str(), kUsage);
  exit_status = 2;
  return false;
}

// "GIF" for "a/b.gif": the extension without its dot, in upper case.
std::string UpperExtension(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  if (!extension.empty()) extension.erase(0, 1);
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return extension;
}

// An argument naming an existing picture file (one that F3 reads or one the
// import converts) is loaded, even when its path holds "/Q"
// ("pics/quay.bmp"); it still counts for the switch.
bool NamesPicture(const std::string& arg) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(arg, error)) return false;
  return mode13::convert::PictureExtension(UpperExtension(arg));
}

// A whole number of at least 1, nothing else ("3", not "3x" or "0").
bool ParseScale(const std::string& text, int& scale) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1) return false;
  scale = value;
  return true;
}

// Returns false (after printing why) when the arguments cannot be used.
bool ParseOptions(int argc, char** argv, Options& options, int& exit_status) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string scale, dither;
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      exit_status = 0;
      return false;
    } else if (arg == "--version") {
      std::printf("mode13 %s\n", MODE13_VERSION);
      exit_status = 0;
      return false;
    } else if (arg == "--script" ? value(options.script)
               : arg == "--dump" ? value(options.dump)
               : arg == "--shot" ? value(options.shot)
               : arg == "--record" ? value(options.record)
               : arg == "--scaling"
                   ? value(options.scaling) && mode13::ParseScaling(options.scaling)
               : arg == "--scale" ? value(scale) && ParseScale(scale, options.scale)
                                  : false) {
    } else if (arg == "--convert" && value(options.convert_in) && value(options.convert_out)) {
    } else if (arg == "--dither" && value(dither) && mode13::ParseDither(dither, options.dither)) {
    } else if (arg == "--from-menu") {
      // The desktop passes the file as one whole (absolute) name: no "/Q" is
      // looked for in it, and it never starts with "--".
      options.from_menu = true;
      if (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--")) {
        options.menu_file = argv[++i];
      }
    } else if (arg == "--no-mouse") {
      options.mouse = false;
    } else if (arg == "--fullscreen") {
      options.fullscreen = true;
    } else if (arg == "--square-pixels") {
      options.square_pixels = true;
    } else if (arg == "--capture-4x3") {
      options.capture_4x3 = true;
    } else if (arg == "--scale" || arg == "--scaling") {
      // A value that is missing or not one of the option's.
      std::fprintf(stderr, "mode13: bad value for %s\n%s", arg.c_str(), kUsage);
      exit_status = 2;
      return false;
    } else if (arg.starts_with("--")) {
      std::fprintf(stderr, "mode13: bad option %s\n%s", arg.c_str(), kUsage);
      exit_status = 2;
      return false;
    } else {
      if (!options.command_line.empty()) options.command_line += ' ';
      options.command_line += arg;
      if (HoldsQuietSwitch(arg) && !NamesPicture(arg)) continue;
      if (!options.picture.empty()) return RefuseTwoPictures(options.picture, arg, exit_status);
      options.picture = mode13::HostNameToCp437(arg);
    }
  }
  if (!options.menu_file.empty() && !options.picture.empty()) {
    return RefuseTwoPictures(options.menu_file, options.picture, exit_status);
  }
  return true;
}

// A start from the desktop works in the folder chosen for it; the picture's
// name is then relative to that folder.
void EnterDesktopStartPlace(Options& options) {
  const char* home = std::getenv("HOME");
  const char* config_home = std::getenv("XDG_CONFIG_HOME");
  std::error_code error;
  const mode13::DesktopEnvironment environment{std::filesystem::current_path(error),
                                               home ? home : "", config_home ? config_home : ""};
  const mode13::StartPlace place = mode13::DesktopStartPlace(options.menu_file, environment);
  // The host's own file options keep meaning the names given.
  for (std::string* path : {&options.script, &options.dump, &options.shot}) {
    if (!path->empty()) *path = (environment.current / *path).string();
  }
  std::filesystem::current_path(place.folder, error);  // stays where it was if that fails
  if (!place.picture.empty()) options.picture = mode13::HostNameToCp437(place.picture);
}

int Run(mode13::Host& host, const Options& options) {
  mode13::Machine machine(host, mode13::DosFiles(std::filesystem::current_path()));
  auto editor = std::make_unique<mode13::Editor>(machine);
  const mode13::convert::PrivateFolder import_folder;
  editor->Import.dither = options.dither;
  editor->Import.folder = import_folder.Path().empty()
                              ? std::string("/nonexistent-import-folder")
                              : mode13::HostNameToCp437(import_folder.Path().string());
  int status = 0;
  try {
    mode13::RunEditor(*editor, options.command_line, options.picture);
  } catch (const mode13::ProgramEnd& end) {
    status = end.exit_status;
  }
  if (machine.EverInGraphics()) {
    std::fputs(mode13::Cp437GlyphsToUtf8(machine.TextSinceGraphics()).c_str(), stdout);
  }
  std::fflush(stdout);
  if (auto* script = dynamic_cast<mode13::ScriptHost*>(&host)) {
    if (!script->FinishCapture()) status = status ? status : 1;
    if (!options.dump.empty() && !script->WriteDump(machine, options.dump)) {
      std::fprintf(stderr, "mode13: cannot write the dump to %s\n", options.dump.c_str());
      status = status ? status : 1;
    }
    if (!options.shot.empty() && !mode13::ScriptHost::WriteShot(machine, options.shot)) {
      std::fprintf(stderr, "mode13: cannot write %s\n", options.shot.c_str());
      status = status ? status : 1;
    }
  }
  return status;
}

// --convert: one picture, a one-line message and a non-zero status on failure.
int RunConvert(const Options& options) {
  const mode13::DosFiles files(std::filesystem::current_path());
  mode13::convert::ConvertOptions convert;
  convert.dither = options.dither;
  if (UpperExtension(options.convert_out) == "GIF") convert.encode = mode13::EncodeScreenGif;
  const std::string why =
      mode13::convert::ConvertFile(files, mode13::HostNameToCp437(options.convert_in),
                                   mode13::HostNameToCp437(options.convert_out), convert);
  if (why.empty()) return 0;
  std::fprintf(stderr, "mode13: %s\n", mode13::Cp437GlyphsToUtf8(why).c_str());
  return 1;
}

int RunScript(const Options& options) {
  std::ifstream in(options.script, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "mode13: cannot read script %s\n", options.script.c_str());
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  mode13::ParsedScript script = mode13::ParseScript(text.str());
  if (script.error) {
    std::fprintf(stderr, "mode13: %s\n", script.error->Message().c_str());
    return 2;
  }
  mode13::ScriptHostOptions host_options;
  host_options.mouse = options.mouse;
  host_options.record = options.record;
  host_options.square_pixels = options.square_pixels;
  mode13::ScriptHost host(std::move(script.steps), host_options);
  return Run(host, options);
}

}  // namespace

int main(int argc, char** argv) {
  // Under a file-size limit (ulimit -f) a write past it must fail like a full
  // disk, so that the save reports it and removes its partial file, instead of
  // a signal ending the program (also inside the audio library at start-up).
  std::signal(SIGXFSZ, SIG_IGN);
  Options options;
  int exit_status = 0;
  if (!ParseOptions(argc, argv, options, exit_status)) return exit_status;
  if (!options.convert_in.empty()) return RunConvert(options);
  if (options.from_menu) EnterDesktopStartPlace(options);
  if (!options.script.empty()) return RunScript(options);
#ifdef MODE13_HAVE_SDL
  mode13::SdlHostOptions sdl_options;
  sdl_options.scale = options.scale;
  sdl_options.fullscreen = options.fullscreen;
  sdl_options.square_pixels = options.square_pixels;
  sdl_options.scaling = *mode13::ParseScaling(options.scaling);
  sdl_options.mouse = options.mouse;
  sdl_options.capture_4x3 = options.capture_4x3;
  mode13::SdlHost host(sdl_options);
  return Run(host, options);
#else
  // Without a window the VGA check fails, as on a PC without a display.
  struct NoDisplay : mode13::ScriptHost {
    NoDisplay() : ScriptHost({}) {}
    bool HasDisplay() override { return false; }
  } host;
  return Run(host, options);
#endif
}
