#pragma once
// Files as DOS shows them. Names are code page 437 text, turned into UTF-8
// names on disk; they match case-insensitively (ASCII letters), component by
// component, against the real directory entries, whose names are compared in
// their code page 437 form and, for names that have none, by their bytes on
// disk. Trailing blanks of a component are not part of it. Find-first accepts
// the wildcards * and ? in the last component; opening never expands them.
// Only regular files are opened, and no open ever blocks (on a FIFO or a
// device). Failures are positive error numbers (the classic BASIC ones).
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_reader.h"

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
  DosFile(DosFile&& other) noexcept { *this = std::move(other); }
  DosFile& operator=(DosFile&& other) noexcept;
  ~DosFile() { Close(); }

  bool IsOpen() const { return fd_ >= 0; }
  // Reads up to `count` bytes; a short read at the end of the file is not an error.
  int Read(size_t count, std::vector<uint8_t>& out);
  int Write(const void* data, size_t count);
  int Close();
  // Ends a write whose result so far is `error`: closes the file and, when the
  // write or the close failed, removes the file if this handle created it (a
  // file that was there before is never removed). Returns the first failure.
  int FinishWrite(int error);

 private:
  friend class DosFiles;
  // The file a Create made, known by its identity so that nothing else that
  // may meanwhile have taken its name is removed.
  struct CreatedFile {
    std::filesystem::path path;
    dev_t device = 0;
    ino_t inode = 0;
  };
  explicit DosFile(int fd) : fd_(fd) {}
  void RemoveCreated() const;

  int fd_ = -1;
  std::optional<CreatedFile> created_;
};

class DosFiles {
 public:
  explicit DosFiles(std::filesystem::path current_directory, FileReadLimits read_limits = {})
      : current_directory_(std::move(current_directory)), read_limits_(read_limits) {}

  // Whether an ordinary (regular) file matches the pattern.
  bool FindFirst(const std::string& pattern) const;
  // Whether anything at all matches the pattern: a file of any kind, a
  // directory, a FIFO, a device or a dangling link. A name in use is never
  // written to.
  bool NameInUse(const std::string& pattern) const;
  int OpenRead(const std::string& name, DosFile& file) const;
  // Creates a new file for writing. A name that is taken (by anything, also by
  // a file or a link that appeared after the caller checked it) fails with
  // kPathFileAccess: nothing that was there is ever truncated or followed.
  int Create(const std::string& name, DosFile& file) const;
  // The file's bytes for a reader (see FileReader).
  int OpenReader(const std::string& name, FileReader& reader) const;

  const std::filesystem::path& CurrentDirectory() const { return current_directory_; }
  // The last component of `name` as the directory entry that it matches spells it.
  std::string NameOnDisk(const std::string& name) const;

 private:
  // The real path of `name` with every existing component matched as the
  // header describes; a component with no match is taken as typed.
  std::filesystem::path Resolve(const std::string& name) const;
  std::filesystem::path ResolveComponents(const std::vector<std::string>& parts,
                                          bool absolute) const;
  bool Find(const std::string& pattern, bool (*accept)(const std::filesystem::path&)) const;

  std::filesystem::path current_directory_;
  FileReadLimits read_limits_;
};

bool HasWildcards(const std::string& name);
// Case-insensitive match of a DOS pattern with * and ?.
bool WildcardMatch(const std::string& pattern, const std::string& name);

}  // namespace mode13
