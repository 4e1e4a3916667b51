#include "hosts/launch/user_dirs.h"

#include <fstream>
#include <sstream>

namespace mode13 {
namespace {

// The text between the double quotes that start `value`, with its escapes
// undone; nothing when the quotes are not closed.
std::optional<std::string> Unquote(std::string_view value) {
  if (value.empty() || value.front() != '"') return std::nullopt;
  std::string out;
  for (size_t i = 1; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '"') return out;
    if (c == '\\' && i + 1 < value.size()) {
      out += value[++i];
    } else {
      out += c;
    }
  }
  return std::nullopt;
}

std::string_view TrimLeft(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

}  // namespace

std::optional<std::filesystem::path> ParseUserDir(std::string_view dirs_text, std::string_view key,
                                                  const std::filesystem::path& home) {
  std::optional<std::filesystem::path> found;
  std::istringstream lines{std::string(dirs_text)};
  for (std::string line; std::getline(lines, line);) {
    std::string_view rest = TrimLeft(line);
    if (!rest.starts_with(key)) continue;
    rest = TrimLeft(rest.substr(key.size()));
    if (!rest.starts_with('=')) continue;
    const std::optional<std::string> value = Unquote(TrimLeft(rest.substr(1)));
    if (!value) continue;
    constexpr std::string_view kHome = "$HOME";
    if (value->starts_with(kHome) &&
        (value->size() == kHome.size() || (*value)[kHome.size()] == '/')) {
      const std::string relative = value->substr(kHome.size());
      found = relative.size() <= 1 ? home : home / relative.substr(1);
    } else if (value->starts_with('/')) {
      found = std::filesystem::path(*value);
    }
  }
  return found;
}

std::optional<std::filesystem::path> PicturesFolder(const std::filesystem::path& home,
                                                    const std::string& config_home) {
  // A relative XDG_CONFIG_HOME is invalid and to be ignored.
  const std::filesystem::path config = !config_home.empty() && config_home.front() == '/'
                                           ? std::filesystem::path(config_home)
                                           : home / ".config";
  std::ifstream in(config / "user-dirs.dirs");
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return ParseUserDir(text.str(), "XDG_PICTURES_DIR", home);
}

}  // namespace mode13
