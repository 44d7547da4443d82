#pragma once
// A preference store in a temporary folder of its own, removed with the object.

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "platform/prefs/PreferenceStore.h"

namespace mirel::testing {

class TempPreferences {
 public:
  TempPreferences() {
    std::random_device rd;
    folder_ = std::filesystem::temp_directory_path() / ("mirel-shell-prefs-" + std::to_string(rd()));
    std::filesystem::create_directories(folder_);
    store = PreferenceStore::Open(folder_ / "p.db").store;
  }
  ~TempPreferences() {
    store.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  TempPreferences(const TempPreferences&) = delete;
  TempPreferences& operator=(const TempPreferences&) = delete;

  std::unique_ptr<PreferenceStore> store;

 private:
  std::filesystem::path folder_;
};

}  // namespace mirel::testing
