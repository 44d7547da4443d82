// Replays every input kept by the two karaoke fuzz targets through the same code the fuzzers run.
#include <gtest/gtest.h>

#include "KtvInputs.h"
#include "support/CorpusReplay.h"

namespace mirel {
namespace {

TEST(KtvCorpus, EveryKeptInputRunsThroughTheParserAndTheDecodersCleanly) {
  ReplayCorpus("lrc_parser", FuzzLrcFile);
  ReplayCorpus("ktv_replies", FuzzKtvReplies);
}

}  // namespace
}  // namespace mirel
