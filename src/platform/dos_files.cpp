#include "platform/dos_files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <system_error>

namespace mode13 {
namespace fs = std::filesystem;
namespace {

int ErrnoToDos(int err) {
  switch (err) {
    case ENOENT:
      return file_error::kFileNotFound;
    case ENOTDIR:
      return file_error::kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return file_error::kPermissionDenied;
    case ENOSPC:
      return file_error::kDiskFull;
    case EISDIR:
    case ENAMETOOLONG:
    case EINVAL:
      return file_error::kBadFileName;
    default:
      return file_error::kDeviceIo;
  }
}

char Fold(char c) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool EqualNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Fold(x) == Fold(y); });
}

std::vector<std::string> SplitComponents(const std::string& name) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : name) {
    if (c == '/' || c == '\\') {
      parts.push_back(part);
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  parts.push_back(part);
  return parts;
}

// The entry of `dir` whose name equals `component` ignoring case; an exact
// match wins.
std::string MatchEntry(const fs::path& dir, const std::string& component) {
  if (component.empty() || component == "." || component == "..") return component;
  std::error_code ec;
  if (fs::exists(dir / component, ec)) return component;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string entry_name = entry.path().filename().string();
    if (EqualNoCase(entry_name, component)) return entry_name;
  }
  return component;
}

bool IsOrdinaryFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

}  // namespace

DosFile& DosFile::operator=(DosFile&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

int DosFile::Read(size_t count, std::vector<uint8_t>& out) {
  out.resize(count);
  const size_t got = std::fread(out.data(), 1, count, handle_);
  out.resize(got);
  return std::ferror(handle_) ? file_error::kDeviceIo : file_error::kNone;
}

int DosFile::Write(const void* data, size_t count) {
  if (std::fwrite(data, 1, count, handle_) != count) return ErrnoToDos(errno);
  return file_error::kNone;
}

int DosFile::Seek(int64_t position) {
  if (position < 0) return file_error::kBadFileName;
  return std::fseek(handle_, static_cast<long>(position), SEEK_SET) == 0 ? file_error::kNone
                                                                         : file_error::kDeviceIo;
}

int DosFile::Length(int64_t& length) {
  const long here = std::ftell(handle_);
  if (here < 0 || std::fseek(handle_, 0, SEEK_END) != 0) return file_error::kDeviceIo;
  length = std::ftell(handle_);
  std::fseek(handle_, here, SEEK_SET);
  return length < 0 ? file_error::kDeviceIo : file_error::kNone;
}

int DosFile::Close() {
  if (!handle_) return file_error::kNone;
  const int result = std::fclose(handle_) == 0 ? file_error::kNone : ErrnoToDos(errno);
  handle_ = nullptr;
  return result;
}

bool HasWildcards(const std::string& name) {
  return name.find_first_of("*?") != std::string::npos;
}

bool WildcardMatch(const std::string& pattern, const std::string& name) {
  // Iterative matcher with one backtrack point: linear in practice, never recursive.
  size_t p = 0, n = 0, star = std::string::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || Fold(pattern[p]) == Fold(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

fs::path DosFiles::Resolve(const std::string& name) const {
  const std::vector<std::string> parts = SplitComponents(name);
  fs::path path =
      name.starts_with('/') || name.starts_with('\\') ? fs::path("/") : current_directory_;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].empty() && i + 1 < parts.size()) continue;
    path /= MatchEntry(path, parts[i]);
  }
  return path;
}

bool DosFiles::FindFirst(const std::string& pattern) const {
  if (pattern.empty()) return false;
  const size_t cut = pattern.find_last_of("/\\");
  const std::string last = cut == std::string::npos ? pattern : pattern.substr(cut + 1);
  if (last.empty()) return false;
  if (!HasWildcards(last)) return IsOrdinaryFile(Resolve(pattern));
  const fs::path dir =
      cut == std::string::npos ? current_directory_ : Resolve(pattern.substr(0, cut + 1));
  if (HasWildcards(dir.string())) return false;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (WildcardMatch(last, entry.path().filename().string()) && IsOrdinaryFile(entry.path()))
      return true;
  }
  return false;
}

int DosFiles::Open(const std::string& name, const char* mode, DosFile& file) const {
  if (name.empty() || HasWildcards(name)) return file_error::kBadFileName;
  const fs::path path = Resolve(name);
  std::error_code ec;
  if (fs::is_directory(path, ec)) return file_error::kPathFileAccess;
  std::FILE* handle = std::fopen(path.c_str(), mode);
  if (!handle) return ErrnoToDos(errno);
  file = DosFile(handle);
  return file_error::kNone;
}

int DosFiles::OpenRead(const std::string& name, DosFile& file) const {
  return Open(name, "rb", file);
}

int DosFiles::Create(const std::string& name, DosFile& file) const {
  return Open(name, "wb", file);
}

int DosFiles::ReadAll(const std::string& name, std::vector<uint8_t>& bytes) const {
  DosFile file;
  if (int err = OpenRead(name, file)) return err;
  int64_t length = 0;
  if (int err = file.Length(length)) return err;
  return file.Read(static_cast<size_t>(length), bytes);
}

}  // namespace mode13
