#pragma once
// Names that hold something other than a regular file, and a cap on the size
// of the files this process writes, for the tests of failed and refused saves.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

namespace mode13 {

struct SpecialEntry {
  const char* name;
  const char* what;
};

// Made by MakeSpecialEntries: none of them is a regular file.
inline constexpr SpecialEntry kSpecialEntries[] = {
    {"fifo.bmp", "a FIFO"},
    {"dir.bmp", "a directory"},
    {"full.bmp", "a link to a device"},
    {"dangling.bmp", "a dangling link"},
};

inline void MakeSpecialEntries(const std::filesystem::path& dir) {
  mkfifo((dir / "fifo.bmp").c_str(), 0644);
  std::filesystem::create_directory(dir / "dir.bmp");
  std::filesystem::create_symlink("/dev/full", dir / "full.bmp");
  // A write that followed this link would make target.bmp.
  std::filesystem::create_symlink(dir / "target.bmp", dir / "dangling.bmp");
}

// While it lives, a file written by this process cannot grow past `bytes`: a
// write beyond fails as on a full disk (EFBIG, the signal ignored).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
    saved_handler_ = std::signal(SIGXFSZ, SIG_IGN);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, saved_handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*saved_handler_)(int) = SIG_DFL;
};

// Ends the test process if a call blocks: a test of "never blocks" fails
// instead of hanging.
class BlockingGuard {
 public:
  BlockingGuard() { alarm(20); }
  ~BlockingGuard() { alarm(0); }
  BlockingGuard(const BlockingGuard&) = delete;
  BlockingGuard& operator=(const BlockingGuard&) = delete;
};

}  // namespace mode13
