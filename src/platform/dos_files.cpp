/*
 * Maps DOS-style names to real paths and opens, creates and searches files through POSIX calls. A
 * name is split into components, each is matched against the directory resolved so far, and the
 * resulting path is checked before and after it is opened. Errno values become the file error
 * numbers that callers see. A created file carries its device and inode in the handle, so that
 * FinishWrite can remove it after a failure. A handle that is merely destroyed is closed, and its
 * file stays.
 */
#include "platform/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/cp437.h"

namespace mode13 {
namespace fs = std::filesystem;
namespace {

struct ErrnoMeaning {
  int err;
  int dos;
};

constexpr ErrnoMeaning kErrnoMeanings[] = {
    {ENOENT, file_error::kFileNotFound},     {ENOTDIR, file_error::kPathNotFound},
    {EACCES, file_error::kPermissionDenied}, {EPERM, file_error::kPermissionDenied},
    {EROFS, file_error::kPermissionDenied},  {ENOSPC, file_error::kDiskFull},
    {EFBIG, file_error::kDiskFull},          {EDQUOT, file_error::kDiskFull},
    {EISDIR, file_error::kBadFileName},      {ENAMETOOLONG, file_error::kBadFileName},
    {EINVAL, file_error::kBadFileName},      {EEXIST, file_error::kPathFileAccess},
    {ENXIO, file_error::kPathFileAccess},    {ELOOP, file_error::kPathFileAccess},
};

// An errno without an entry in the table counts as a device error, so a failure never turns into
// kNone.
int ErrnoToDos(int err) {
  for (const ErrnoMeaning& meaning : kErrnoMeanings) {
    if (meaning.err == err) return meaning.dos;
  }
  return file_error::kDeviceIo;
}

// The components of a name, each without its trailing blanks.
std::vector<std::string> SplitComponents(const std::string& name) {
  // Starting with one empty part keeps back() valid, even for an empty name. A leading separator
  // leaves an empty first part and a trailing one an empty last part.
  std::vector<std::string> parts(1);
  for (char c : name) {
    if (c == '/' || c == '\\') {
      parts.emplace_back();
    } else {
      parts.back().push_back(c);
    }
  }
  // For a part of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, which erases
  // the whole part.
  for (std::string& part : parts) part.erase(part.find_last_not_of(' ') + 1);
  return parts;
}

bool IsAbsolute(const std::string& name) {
  return name.starts_with('/') || name.starts_with('\\');
}

// The status is that of the link itself, so a dangling link counts as an entry.
bool EntryExists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// This one follows links: a link to a regular file is accepted, a dangling one is not.
bool IsOrdinaryFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// Whether `test` holds for a directory entry's name in its code page 437 form
// or for its bytes on disk.
template <class Test>
bool EntryNameMatches(const std::string& entry_name, Test test) {
  const std::optional<std::string> cp437 = Utf8TextToCp437(entry_name);
  return (cp437 && test(*cp437)) || test(entry_name);
}

// The entry of `dir` that `component` names: its exact UTF-8 form or bytes
// win, then any entry equal to it ignoring case; with none, the UTF-8 form.
// Bytes that are not UTF-8 are never passed to the system as a name (a
// browser's file system takes names as UTF-8 text).
std::string MatchEntry(const fs::path& dir, const std::string& component) {
  if (component.empty() || component == "." || component == "..") return component;
  const std::string on_disk = Cp437TextToUtf8(component);
  // The exact spelling goes first because a case-sensitive disk may hold both "a.pic" and "A.PIC";
  // a scan alone would return whichever came first.
  if (EntryExists(dir / on_disk)) return on_disk;
  if (on_disk != component && IsUtf8(component) && EntryExists(dir / component)) return component;
  std::error_code ec;
  // A directory that cannot be opened gives an empty loop, and the name falls through as typed.
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string entry_name = entry.path().filename().string();
    if (EntryNameMatches(entry_name, [&](const std::string& name) {
          return EqualIgnoringAsciiCase(name, component);
        })) {
      return entry_name;
    }
  }
  return on_disk;
}

// Checks, before anything is opened, that `path` is missing or a regular file.
int CheckNotSpecial(const fs::path& path) {
  struct stat info {};
  // A missing file passes, as Create needs; for a read, the open that follows reports it. stat
  // follows links, so a dangling link also looks missing here and is left to the open.
  if (stat(path.c_str(), &info) != 0)
    return errno == ENOENT ? file_error::kNone : ErrnoToDos(errno);
  return S_ISREG(info.st_mode) ? file_error::kNone : file_error::kPathFileAccess;
}

// Opens without ever blocking (a FIFO or device that took the name after the
// checks included) and keeps the descriptor only for a regular file.
int OpenRegular(const fs::path& path, int flags, int& fd, struct stat& info) {
  fd = open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return ErrnoToDos(errno);
  // The check is made on the descriptor, so it describes what was really opened, whatever the name
  // stands for by now.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    fd = -1;
    return file_error::kPathFileAccess;
  }
  return file_error::kNone;
}

}  // namespace

// The file held so far is closed first. The source then gives up its descriptor and its creation
// record, so that one handle alone closes or removes the file.
DosFile& DosFile::operator=(DosFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    created_ = std::move(other.created_);
    other.fd_ = -1;
    other.created_.reset();
  }
  return *this;
}

// Loops because read may return less than asked before the end. `out` ends up with exactly the
// bytes that arrived, also when an error cuts the read short.
int DosFile::Read(size_t count, std::vector<uint8_t>& out) {
  out.resize(count);
  size_t got = 0;
  while (got < count) {
    const ssize_t n = read(fd_, out.data() + got, count - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      out.resize(got);
      return file_error::kDeviceIo;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  out.resize(got);
  return file_error::kNone;
}

int DosFile::Write(const void* data, size_t count) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  size_t done = 0;
  while (done < count) {
    const ssize_t n = write(fd_, bytes + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ErrnoToDos(errno);
    // A write that makes no progress would otherwise repeat forever.
    if (n == 0) return file_error::kDeviceIo;
    done += static_cast<size_t>(n);
  }
  return file_error::kNone;
}

int DosFile::Close() {
  if (fd_ < 0) return file_error::kNone;
  const int result = close(fd_) == 0 ? file_error::kNone : ErrnoToDos(errno);
  // The descriptor is forgotten even when close fails, since its number may soon belong to another
  // file. A second Close does nothing and reports no error.
  fd_ = -1;
  return result;
}

int DosFile::FinishWrite(int error) {
  // The close comes before the verdict because it can be the first to report a failed write. An
  // earlier error still takes precedence in the result.
  const int closed = Close();
  const int result = error ? error : closed;
  if (result && created_) RemoveCreated();
  // Clearing the record ends the right to remove the file, so a later call cannot delete a
  // finished one.
  created_.reset();
  return result;
}

void DosFile::RemoveCreated() const {
  struct stat info {};
  // lstat looks at the name itself, not through a link put there since. Device and inode are
  // compared together because an inode number is unique only within its device.
  if (lstat(created_->path.c_str(), &info) == 0 && info.st_dev == created_->device &&
      info.st_ino == created_->inode) {
    unlink(created_->path.c_str());
  }
}

bool HasWildcards(const std::string& name) {
  return name.find_first_of("*?") != std::string::npos;
}

// After a mismatch the last star takes one more character and matching resumes behind it. With
// "*.PIC" and "a.b.pic", the first dot fits but P fails against b, so the star grows until it
// covers "a.b" and the rest matches. A dot is an ordinary character.
bool WildcardMatch(const std::string& pattern, const std::string& name) {
  // Iterative matcher with one backtrack point: linear in practice, never recursive.
  size_t p = 0, n = 0, star = std::string::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == '?' || AsciiUpper(pattern[p]) == AsciiUpper(name[n]))) {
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

fs::path DosFiles::ResolveComponents(const std::vector<std::string>& parts, bool absolute) const {
  fs::path path = absolute ? fs::path("/") : current_directory_;
  for (size_t i = 0; i < parts.size(); ++i) {
    // Empty parts from a leading or doubled separator are skipped. An empty last part is appended
    // and leaves a trailing separator, so "PICS/" has no file name.
    if (parts[i].empty() && i + 1 < parts.size()) continue;
    path /= MatchEntry(path, parts[i]);
  }
  return path;
}

fs::path DosFiles::Resolve(const std::string& name) const {
  return ResolveComponents(SplitComponents(name), IsAbsolute(name));
}

std::string DosFiles::NameOnDisk(const std::string& name) const {
  return Resolve(name).filename().string();
}

bool DosFiles::Find(const std::string& pattern, bool (*accept)(const fs::path&)) const {
  std::vector<std::string> parts = SplitComponents(pattern);
  const std::string last = parts.back();
  // A pattern that ends in a separator names no entry.
  if (last.empty()) return false;
  parts.pop_back();
  if (!HasWildcards(last)) {
    parts.push_back(last);
    return accept(ResolveComponents(parts, IsAbsolute(pattern)));
  }
  // Wildcards are expanded in the last component alone; in a directory part they match nothing.
  if (std::any_of(parts.begin(), parts.end(), HasWildcards)) return false;
  const fs::path dir =
      parts.empty() ? current_directory_ : ResolveComponents(parts, IsAbsolute(pattern));
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const bool matches =
        EntryNameMatches(entry.path().filename().string(),
                         [&](const std::string& name) { return WildcardMatch(last, name); });
    // The name is tested before `accept`, which may query the disk, and the search stops at the
    // first entry that passes both.
    if (matches && accept(entry.path())) return true;
  }
  return false;
}

bool DosFiles::FindFirst(const std::string& pattern) const {
  return Find(pattern, IsOrdinaryFile);
}

bool DosFiles::NameInUse(const std::string& pattern) const {
  return Find(pattern, EntryExists);
}

int DosFiles::OpenRead(const std::string& name, DosFile& file) const {
  if (name.empty() || HasWildcards(name)) return file_error::kBadFileName;
  const fs::path path = Resolve(name);
  // Checking first keeps a FIFO or device from being opened at all in the usual case; OpenRegular
  // covers a change made in between.
  if (int err = CheckNotSpecial(path)) return err;
  int fd = -1;
  struct stat info {};
  if (int err = OpenRegular(path, O_RDONLY, fd, info)) return err;
  file = DosFile(fd);
  return file_error::kNone;
}

int DosFiles::Create(const std::string& name, DosFile& file) const {
  if (name.empty() || HasWildcards(name)) return file_error::kBadFileName;
  const fs::path path = Resolve(name);
  if (int err = CheckNotSpecial(path)) return err;
  int fd = -1;
  struct stat info {};
  // O_EXCL never follows a link, not even a dangling one, so no file appears
  // at a link's target, and a name taken since the caller's check fails here.
  if (int err = OpenRegular(path, O_WRONLY | O_CREAT | O_EXCL, fd, info)) return err;
  file = DosFile(fd);
  // Must follow the assignment above, which replaces created_ with the temporary's empty record.
  file.created_ = DosFile::CreatedFile{path, info.st_dev, info.st_ino};
  return file_error::kNone;
}

int DosFiles::OpenReader(const std::string& name, FileReader& reader) const {
  DosFile file;
  if (int err = OpenRead(name, file)) return err;
  const int fd = file.fd_;
  // Without this the destructor of `file` would close the descriptor under the reader. The reader
  // closes it even when Of fails.
  file.fd_ = -1;  // the reader owns it now
  return FileReader::Of(fd, read_limits_, reader);
}

}  // namespace mode13
