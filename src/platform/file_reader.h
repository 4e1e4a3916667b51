#pragma once
// The bytes of a regular file for a reader, never a memory map: a file that
// shrinks while it is read must not end the program with a signal. A file of
// up to `whole_file` bytes is copied when it is opened, so the reader works
// on a stable copy; a larger one is read in pieces with pread as the reader
// asks, so that a reader that refuses a 2 GB file from its header costs a
// piece, not the file. The size is the one the file had when it was opened;
// bytes that the file no longer holds read as zeros and mark the read failed.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace mode13 {

struct FileReadLimits {
  size_t whole_file = size_t{16} << 20;  // every picture the editor shows is far smaller
  size_t piece = size_t{1} << 20;
};

class FileReader {
 public:
  FileReader() = default;
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;
  FileReader(FileReader&& other) noexcept { *this = std::move(other); }
  FileReader& operator=(FileReader&& other) noexcept;
  ~FileReader() { Close(); }

  // Takes over descriptor `fd` of a regular file. Returns a file error number.
  static int Of(int fd, const FileReadLimits& limits, FileReader& reader);

  size_t Size() const { return size_; }
  // The whole file when it was copied at the open, else nothing.
  std::span<const uint8_t> Whole() const {
    return whole_ ? std::span(buffer_) : std::span<const uint8_t>();
  }
  // At least min(count, Size() - offset) bytes from `offset` on (a piece, or
  // more when `count` asks); valid until the next call.
  std::span<const uint8_t> Piece(size_t offset, size_t count);
  // The bytes at `offset` into `to`, without moving the piece.
  void ReadAt(size_t offset, std::span<uint8_t> to);
  // Whether a read found the file shorter than it was, or failed.
  bool Failed() const { return failed_; }

 private:
  void Close();
  // Fills `to` from `offset`; what cannot be read is zeros and fails the read.
  void Fill(size_t offset, std::span<uint8_t> to);

  int fd_ = -1;
  size_t size_ = 0;
  size_t piece_size_ = 0;
  bool whole_ = false;
  bool failed_ = false;
  std::vector<uint8_t> buffer_;
};

}  // namespace mode13
