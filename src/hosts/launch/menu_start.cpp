#include "hosts/launch/menu_start.h"

#include "hosts/launch/user_dirs.h"

namespace mode13 {
namespace {

bool IsDirectory(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

std::filesystem::path FolderWithoutFile(const DesktopEnvironment& environment) {
  if (environment.home.empty() || !IsDirectory(environment.home)) return environment.current;
  const std::filesystem::path home(environment.home);
  if (auto pictures = PicturesFolder(home, environment.config_home);
      pictures && IsDirectory(*pictures)) {
    return *pictures;
  }
  return home;
}

}  // namespace

StartPlace DesktopStartPlace(const std::string& file, const DesktopEnvironment& environment) {
  if (!file.empty()) {
    const std::filesystem::path path = environment.current / file;  // an absolute file stays
    const std::filesystem::path name = path.filename();
    if (!name.empty() && name != "." && name != ".." && IsDirectory(path.parent_path())) {
      return {path.parent_path(), name.string()};
    }
  }
  return {FolderWithoutFile(environment), file};
}

}  // namespace mode13
