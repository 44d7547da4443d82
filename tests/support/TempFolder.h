#pragma once
// Test helper shared by every test folder: a fresh folder of its own under the system's
// temporary folder, removed with everything in it at the end. Each test makes its own, so tests
// running in parallel never share files.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace mirel {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mirel-test-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace mirel
