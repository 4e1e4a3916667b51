#pragma once
// Files as DOS shows them: names match case-insensitively, component by
// component, against the real directory entries; find-first accepts the
// wildcards * and ? in the last component; opening never expands wildcards.
// Failures are positive error numbers (the classic BASIC ones).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace mode13 {

namespace file_error {
constexpr int kNone = 0;
constexpr int kFileNotFound = 53;
constexpr int kDeviceIo = 57;
constexpr int kDiskFull = 61;
constexpr int kInputPastEnd = 62;
constexpr int kBadFileName = 64;
constexpr int kPermissionDenied = 70;
constexpr int kPathFileAccess = 75;
constexpr int kPathNotFound = 76;
}  // namespace file_error

// An open file. Closed by its destructor.
class DosFile {
 public:
  DosFile() = default;
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;
  DosFile(DosFile&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  DosFile& operator=(DosFile&& other) noexcept;
  ~DosFile() { Close(); }

  bool IsOpen() const { return handle_ != nullptr; }
  // Reads up to `count` bytes; a short read at the end of the file is not an error.
  int Read(size_t count, std::vector<uint8_t>& out);
  int Write(const void* data, size_t count);
  int Seek(int64_t position);
  int Length(int64_t& length);
  // Flushes and closes; a write that fails only now (disk full) is reported here.
  int Close();

 private:
  friend class DosFiles;
  explicit DosFile(std::FILE* handle) : handle_(handle) {}
  std::FILE* handle_ = nullptr;
};

class DosFiles {
 public:
  explicit DosFiles(std::filesystem::path current_directory)
      : current_directory_(std::move(current_directory)) {}

  // Whether an ordinary file matches the pattern.
  bool FindFirst(const std::string& pattern) const;
  int OpenRead(const std::string& name, DosFile& file) const;
  // Opens for writing, creating the file or truncating an existing one.
  int Create(const std::string& name, DosFile& file) const;
  // The whole file, for readers that decode from memory.
  int ReadAll(const std::string& name, std::vector<uint8_t>& bytes) const;

  const std::filesystem::path& CurrentDirectory() const { return current_directory_; }

 private:
  // The real path of `name` with every existing component matched ignoring case;
  // a component with no match is kept as typed.
  std::filesystem::path Resolve(const std::string& name) const;
  int Open(const std::string& name, const char* mode, DosFile& file) const;

  std::filesystem::path current_directory_;
};

bool HasWildcards(const std::string& name);
// Case-insensitive match of a DOS pattern with * and ?.
bool WildcardMatch(const std::string& pattern, const std::string& name);

}  // namespace mode13
