/*
 * Wraps a POSIX file descriptor that remembers its first error, and builds on it a writer for
 * whole files and a search for unused names. A CaptureFile comes from Create, keeps size_ at the
 * furthest byte written, and gives up its descriptor once, in Close or by being moved from.
 * FreeCaptureName only looks; the exclusive open in Create settles whether a name is really free.
 */
#include "hosts/capture/capture_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace mode13 {

std::optional<CaptureFile> CaptureFile::Create(const std::filesystem::path& path,
                                               std::string& error) {
  // O_EXCL makes the open fail when the name exists, so one taken after FreeCaptureName looked
  // gives an error and not an overwrite.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  return CaptureFile(fd, path);
}

// The source is left with -1, so its destructor has no descriptor to close.
CaptureFile::CaptureFile(CaptureFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      size_(other.size_),
      error_(std::move(other.error_)) {}

CaptureFile& CaptureFile::operator=(CaptureFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    size_ = other.size_;
    error_ = std::move(other.error_);
  }
  return *this;
}

CaptureFile::~CaptureFile() { Close(); }

bool CaptureFile::Fail(int error_number) {
  // The first reason stays, so Close after a failed write still returns false and Error() still
  // names the write's failure.
  if (error_.empty()) error_ = std::strerror(error_number);
  return false;
}

bool CaptureFile::WriteAt(uint64_t offset, std::span<const uint8_t> bytes) {
  if (fd_ < 0) return Fail(EBADF);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                               static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    // A write that takes nothing is a full disk that did not say so.
    if (n <= 0) return Fail(n < 0 ? errno : ENOSPC);
    done += static_cast<size_t>(n);
  }
  // Writing inside the file leaves the size alone: 10 bytes at offset 0 of a 100-byte file keep it
  // at 100.
  size_ = std::max<uint64_t>(size_, offset + bytes.size());
  return true;
}

bool CaptureFile::Append(std::span<const uint8_t> bytes) { return WriteAt(size_, bytes); }

bool CaptureFile::Truncate(uint64_t size) {
  if (fd_ < 0 || ::ftruncate(fd_, static_cast<off_t>(size)) != 0) return Fail(errno);
  size_ = size;
  return true;
}

std::optional<std::vector<uint8_t>> CaptureFile::ReadAll() {
  std::vector<uint8_t> bytes(size_);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pread(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Fail(n < 0 ? errno : EIO);
      return std::nullopt;
    }
    done += static_cast<size_t>(n);
  }
  return bytes;
}

bool CaptureFile::Close() {
  if (fd_ < 0) return error_.empty();
  // fd_ is -1 before the close is tried, so the destructor does not close the same number again
  // after a failure.
  const int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0) return Fail(errno);
  return error_.empty();
}

std::string WriteNewFile(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  std::string error;
  std::optional<CaptureFile> file = CaptureFile::Create(path, error);
  if (!file) return error;
  if (file->Append(bytes) && file->Close()) return "";
  error = file->Error();
  file->Close();
  // A part of a picture is no picture: the name is free again.
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  return error;
}

std::optional<std::filesystem::path> FreeCaptureName(const std::filesystem::path& folder,
                                                     const std::vector<std::string>& extensions) {
  for (int number = 1; number <= 9999; ++number) {
    char stem[16];
    std::snprintf(stem, sizeof stem, "mode13-%04d", number);
    bool taken = false;
    // One existing ending rules the number out for all of them, and an lstat error other than
    // ENOENT counts as taken.
    for (const std::string& extension : extensions) {
      struct stat info;
      const std::filesystem::path path = folder / (stem + extension);
      // Anything by that name counts, a dangling symlink too.
      if (::lstat(path.c_str(), &info) == 0 || errno != ENOENT) taken = true;
    }
    if (!taken) return folder / stem;
  }
  return std::nullopt;
}

}  // namespace mode13
