#pragma once
// Files that captures write: created exclusively (an existing name, a symlink
// included, is never opened, let alone overwritten), written with every error
// kept, and names of the form mode13-0001.png that no existing file has.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace mode13 {

class CaptureFile {
 public:
  // A new file; nullopt (and `error` set to the reason) when it cannot be made.
  static std::optional<CaptureFile> Create(const std::filesystem::path& path, std::string& error);
  CaptureFile(CaptureFile&& other) noexcept;
  CaptureFile& operator=(CaptureFile&& other) noexcept;
  CaptureFile(const CaptureFile&) = delete;
  CaptureFile& operator=(const CaptureFile&) = delete;
  ~CaptureFile();

  // Appends; false (and Error() set) when not all could be written.
  bool Append(std::span<const uint8_t> bytes);
  bool WriteAt(uint64_t offset, std::span<const uint8_t> bytes);
  // Drops what follows `size` bytes.
  bool Truncate(uint64_t size);
  // The whole file as written so far.
  std::optional<std::vector<uint8_t>> ReadAll();
  // Closes; false when the close reported an error.
  bool Close();

  uint64_t Size() const { return size_; }
  const std::string& Error() const { return error_; }
  const std::filesystem::path& Path() const { return path_; }

 private:
  CaptureFile(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
  bool Fail(int error_number);

  int fd_ = -1;
  std::filesystem::path path_;
  uint64_t size_ = 0;
  std::string error_;
};

// Writes a whole new file at once; "" on success, else the reason.
std::string WriteNewFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// The first name "mode13-NNNN" in `folder` for which none of the endings
// (".png", ".gif", ...) names an existing file; nullopt when all 9999 are
// taken.
std::optional<std::filesystem::path> FreeCaptureName(const std::filesystem::path& folder,
                                                     const std::vector<std::string>& extensions);

}  // namespace mode13
