#pragma once
// The user's well-known folders as the desktop's user-dirs.dirs names them
// (lines such as XDG_PICTURES_DIR="$HOME/Pictures").
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace mode13 {

// The folder that `key` (e.g. "XDG_PICTURES_DIR") names in the text of a
// user-dirs.dirs file; the last assignment wins. Only the file's two forms are
// understood, "$HOME/..." and "/...", both in double quotes with backslash
// escapes; anything else is no folder.
std::optional<std::filesystem::path> ParseUserDir(std::string_view dirs_text, std::string_view key,
                                                  const std::filesystem::path& home);

// The user's Pictures folder from $XDG_CONFIG_HOME/user-dirs.dirs (or
// ~/.config/user-dirs.dirs when `config_home` is empty), when it is named there.
std::optional<std::filesystem::path> PicturesFolder(const std::filesystem::path& home,
                                                    const std::string& config_home);

}  // namespace mode13
