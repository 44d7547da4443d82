#pragma once
// The body of the record-builders fuzz target, shared with the test that replays its corpus: one
// input is taken as a reply text, and every record builder is run on every place of it where a
// decoder would look. Builders may refuse what they are given (JsonError); anything else they do
// wrong (another exception, a crash, a sanitizer report, a broken record invariant) is a finding.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace mirel {

void FuzzRecordBuilders(std::string_view input);

}  // namespace mirel
