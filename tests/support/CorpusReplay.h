#pragma once
// Replays every input kept in a fuzz target's corpus folder (seeds and findings alike) through the
// code the fuzzer runs, so the sanitizer build of the tests sees each of them. The console log is
// quiet meanwhile: hostile inputs are meant to be logged as errors.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/log/Log.h"

namespace mirel {

// Runs `run` on each file of fuzz/corpus/<folder>; fails the test when the folder is missing or empty.
template <class Run>
void ReplayCorpus(const std::string& folder, Run run) {
  const std::filesystem::path dir = std::filesystem::path(MIREL_SOURCE_DIR) / "fuzz/corpus" / folder;
  ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
  Log::SetConsole(false);
  size_t inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_NO_THROW(run(std::string_view(bytes.str())));
    ++inputs;
  }
  Log::SetConsole(true);
  EXPECT_GT(inputs, 0u) << folder << ": the corpus is empty, nothing was replayed";
}

}  // namespace mirel
