/*
 * Claims a new folder named after the process id and a counter, and removes it along with the
 * object.
 */
#include "convert/private_folder.h"

#include <unistd.h>

#include <system_error>

namespace mode13::convert {

PrivateFolder::PrivateFolder() {
  std::error_code error;
  const std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) return;
  const std::string stem = "mode13-import-" + std::to_string(getpid()) + "-";
  for (int n = 0; n < 100; ++n) {
    const std::filesystem::path candidate = base / (stem + std::to_string(n));
    // A name already taken returns false, so only a folder created here is kept and later removed.
    // After 100 failures path_ stays empty.
    if (std::filesystem::create_directory(candidate, error)) {
      std::filesystem::permissions(candidate, std::filesystem::perms::owner_all, error);
      path_ = candidate;
      return;
    }
  }
}

PrivateFolder::~PrivateFolder() {
  // The error_code overload reports a failed removal without throwing from the destructor.
  std::error_code error;
  if (!path_.empty()) std::filesystem::remove_all(path_, error);
}

}  // namespace mode13::convert
