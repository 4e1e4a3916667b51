#pragma once
// Where an editor started from the desktop (its menu entry or "Open with")
// works: such a start has no terminal and the home folder as its working
// folder, so the folder is chosen here instead.
#include <filesystem>
#include <optional>
#include <string>

namespace mode13 {

struct StartPlace {
  std::filesystem::path folder;  // the working folder: F3 and F4 names are found there
  std::string picture;           // the name to load there (host text), or empty
};

struct DesktopEnvironment {
  std::filesystem::path current;  // the working folder the desktop gave
  std::string home;               // $HOME, empty when unset
  std::string config_home;        // $XDG_CONFIG_HOME, empty when unset
};

// With a file: that file's folder and its name there (a file whose folder is
// missing is left as given, in the folder chosen without a file, so that the
// load reports it). Without one: the Pictures folder when it exists, else the
// home folder, else the given working folder.
StartPlace DesktopStartPlace(const std::string& file, const DesktopEnvironment& environment);

}  // namespace mode13
