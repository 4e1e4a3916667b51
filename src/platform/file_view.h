#pragma once
// A read-only view of a whole regular file. The file is mapped, so only the
// pages a reader touches are ever read: a reader that refuses a 2 GB file from
// its header costs a page, not the file. Where the system cannot map the file
// (some file systems), its bytes are read into memory instead.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace mode13 {

class FileView {
 public:
  FileView() = default;
  FileView(const FileView&) = delete;
  FileView& operator=(const FileView&) = delete;
  FileView(FileView&& other) noexcept { *this = std::move(other); }
  FileView& operator=(FileView&& other) noexcept;
  ~FileView() { Release(); }

  std::span<const uint8_t> Bytes() const { return {data_, size_}; }

  // Views the regular file open on descriptor `fd` (which the caller keeps and
  // may close afterwards). Returns a file error number.
  static int Of(int fd, FileView& view);

 private:
  void Release();

  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  bool mapped_ = false;
  std::vector<uint8_t> copy_;
};

}  // namespace mode13
