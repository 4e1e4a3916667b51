#pragma once
// The folder where a desktop run keeps the pictures it converted: made in the
// system's temporary folder, readable by the user alone, removed with
// everything in it when the run ends. Its name has digits only, so that the
// case-insensitive DOS names of the file layer cannot match another folder.
#include <filesystem>
#include <string>

namespace mode13::convert {

class PrivateFolder {
 public:
  PrivateFolder();
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  ~PrivateFolder();

  // Empty when no folder could be made.
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace mode13::convert
