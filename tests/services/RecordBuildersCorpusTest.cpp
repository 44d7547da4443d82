// Replays every input kept by the record-builders fuzz target (seeds and findings alike) through
// the same code the fuzzer runs, so the sanitizer build of the tests sees each of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "RecordBuilders.h"
#include "platform/log/Log.h"

namespace mirel {
namespace {

class QuietConsole {
 public:
  QuietConsole() { Log::SetConsole(false); }
  ~QuietConsole() { Log::SetConsole(true); }
};

TEST(RecordBuildersCorpus, EveryKeptInputRunsThroughAllBuildersCleanly) {
  const std::filesystem::path dir = std::filesystem::path(MIREL_SOURCE_DIR) / "fuzz/corpus/record_builders";
  ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
  QuietConsole quiet;
  size_t inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_NO_THROW(FuzzRecordBuilders(bytes.str()));
    ++inputs;
  }
  EXPECT_GT(inputs, 0u) << "the corpus is empty: nothing was replayed";
}

}  // namespace
}  // namespace mirel
