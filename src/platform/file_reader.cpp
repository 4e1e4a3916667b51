/*
 * Reads a regular file through its descriptor, either copied whole at the open or fetched in
 * pieces on request. Of chooses the mode from the size and the limits, and Piece and ReadAt then
 * serve both. Fill does the reading for both modes and records a failure in a flag that stays set,
 * so callers check Failed after using the bytes.
 */
#include "platform/file_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <new>

#include "platform/dos_files.h"

namespace mode13 {

FileReader& FileReader::operator=(FileReader&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    size_ = other.size_;
    piece_size_ = other.piece_size_;
    whole_ = other.whole_;
    failed_ = other.failed_;
    buffer_ = std::move(other.buffer_);
    // The source becomes an empty reader of size 0, and its destructor leaves the descriptor
    // alone.
    other.fd_ = -1;
    other.size_ = 0;
    other.whole_ = false;
    other.failed_ = false;
    other.buffer_.clear();
  }
  return *this;
}

void FileReader::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

int FileReader::Of(int fd, const FileReadLimits& limits, FileReader& reader) {
  reader = FileReader();
  // Taken over before any check, so the reader closes the descriptor on the error returns too.
  reader.fd_ = fd;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return file_error::kPathFileAccess;
  if (static_cast<uint64_t>(info.st_size) > std::numeric_limits<size_t>::max() / 2) {
    return file_error::kDeviceIo;  // more than this machine can address
  }
  reader.size_ = static_cast<size_t>(info.st_size);
  // At least 1, so that a piece before the end of the file is never empty.
  reader.piece_size_ = std::max<size_t>(limits.piece, 1);
  if (reader.size_ > limits.whole_file) return file_error::kNone;
  try {
    reader.buffer_.resize(reader.size_);
  } catch (const std::bad_alloc&) {
    return file_error::kDeviceIo;
  }
  // A short read here does not fail the open; it shows in Failed.
  reader.Fill(0, reader.buffer_);
  reader.whole_ = true;
  return file_error::kNone;
}

void FileReader::Fill(size_t offset, std::span<uint8_t> to) {
  size_t got = 0;
  while (got < to.size()) {
    const ssize_t n =
        pread(fd_, to.data() + got, to.size() - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // a read error, or the file shrank meanwhile
    got += static_cast<size_t>(n);
  }
  if (got < to.size()) {
    std::fill(to.begin() + static_cast<std::ptrdiff_t>(got), to.end(), uint8_t{0});
    failed_ = true;
  }
}

std::span<const uint8_t> FileReader::Piece(size_t offset, size_t count) {
  if (offset >= size_) return {};
  // A whole copy gives everything from `offset` to the end, whatever `count` says.
  if (whole_) return std::span<const uint8_t>(buffer_).subspan(offset);
  // With 300 bytes left, a request for 100 and a larger piece size gives 300. The buffer is
  // reused, which ends the life of the previous span.
  buffer_.resize(std::min(std::max(count, piece_size_), size_ - offset));
  Fill(offset, buffer_);
  return buffer_;
}

void FileReader::ReadAt(size_t offset, std::span<uint8_t> to) {
  // With 10 bytes in the file, 4 asked for at offset 8 give 2 bytes and 2 zeros. Zeros past the
  // known size do not set the failure flag.
  const size_t present = offset < size_ ? std::min(to.size(), size_ - offset) : 0;
  if (whole_) {
    std::copy_n(buffer_.begin() + static_cast<std::ptrdiff_t>(offset), present, to.begin());
  } else if (present > 0) {
    Fill(offset, to.first(present));
  }
  std::fill(to.begin() + static_cast<std::ptrdiff_t>(present), to.end(), uint8_t{0});
}

}  // namespace mode13
