// Replays every input kept by the two karaoke fuzz targets (seeds and findings alike) through the
// same code the fuzzers run, so the sanitizer build of the tests sees each of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "KtvInputs.h"
#include "platform/log/Log.h"

namespace mirel {
namespace {

class QuietConsole {
 public:
  QuietConsole() { Log::SetConsole(false); }
  ~QuietConsole() { Log::SetConsole(true); }
};

TEST(KtvCorpus, EveryKeptInputRunsThroughTheParserAndTheDecodersCleanly) {
  QuietConsole quiet;
  struct Target {
    const char* folder;
    void (*run)(std::string_view);
  } targets[] = {{"lrc_parser", FuzzLrcFile}, {"ktv_replies", FuzzKtvReplies}};
  for (const Target& target : targets) {
    const std::filesystem::path dir = std::filesystem::path(MIREL_SOURCE_DIR) / "fuzz/corpus" / target.folder;
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    size_t inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream file(entry.path(), std::ios::binary);
      std::stringstream bytes;
      bytes << file.rdbuf();
      SCOPED_TRACE(entry.path().filename().string());
      EXPECT_NO_THROW(target.run(bytes.str()));
      ++inputs;
    }
    EXPECT_GT(inputs, 0u) << target.folder << ": the corpus is empty";
  }
}

}  // namespace
}  // namespace mirel
