/*
 * Presents a whole regular file as one read-only run of bytes, mapped if possible and otherwise
 * read into a vector. The mapped flag records which of the two holds the bytes, and both releasing
 * and moving a view depend on it. Filling a view first releases what it held, so a failed call
 * leaves it empty.
 */
#include "platform/file_view.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <new>

#include "platform/dos_files.h"

namespace mode13 {

FileView& FileView::operator=(FileView&& other) noexcept {
  if (this != &other) {
    Release();
    mapped_ = other.mapped_;
    size_ = other.size_;
    copy_ = std::move(other.copy_);
    // A copied file's pointer is taken again from the vector now held here. The other view is then
    // emptied, so that its destructor does not unmap pages this one owns.
    data_ = mapped_ ? other.data_ : copy_.data();
    other.data_ = nullptr;
    other.size_ = 0;
    other.mapped_ = false;
  }
  return *this;
}

void FileView::Release() {
  if (mapped_) munmap(const_cast<uint8_t*>(data_), size_);
  data_ = nullptr;
  size_ = 0;
  mapped_ = false;
  copy_.clear();
}

int FileView::Of(int fd, FileView& view) {
  view.Release();
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return file_error::kPathFileAccess;
  if (static_cast<uint64_t>(info.st_size) > std::numeric_limits<size_t>::max() / 2) {
    return file_error::kDeviceIo;  // more than this machine can address
  }
  const auto size = static_cast<size_t>(info.st_size);
  // mmap refuses a length of zero, so an empty file succeeds with an empty view.
  if (size == 0) return file_error::kNone;
  void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (mapped != MAP_FAILED) {
    view.data_ = static_cast<const uint8_t*>(mapped);
    view.size_ = size;
    view.mapped_ = true;
    return file_error::kNone;
  }
  // Not mappable here: read it, as far as memory allows.
  try {
    view.copy_.resize(size);
  } catch (const std::bad_alloc&) {
    return file_error::kDeviceIo;
  }
  size_t got = 0;
  while (got < size) {
    // Reads at an explicit offset, leaving the caller's file position alone.
    const ssize_t n = pread(fd, view.copy_.data() + got, size - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      view.copy_.clear();
      return file_error::kDeviceIo;
    }
    if (n == 0) break;  // the file shrank meanwhile
    got += static_cast<size_t>(n);
  }
  // Cuts the view to the bytes really read if the file ended early.
  view.copy_.resize(got);
  view.data_ = view.copy_.data();
  view.size_ = got;
  return file_error::kNone;
}

}  // namespace mode13
