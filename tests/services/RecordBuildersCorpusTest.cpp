// Replays every input kept by the record-builders fuzz target through the same code the fuzzer runs.
#include <gtest/gtest.h>

#include "RecordBuilders.h"
#include "support/CorpusReplay.h"

namespace mirel {
namespace {

TEST(RecordBuildersCorpus, EveryKeptInputRunsThroughAllBuildersCleanly) {
  ReplayCorpus("record_builders", FuzzRecordBuilders);
}

}  // namespace
}  // namespace mirel
