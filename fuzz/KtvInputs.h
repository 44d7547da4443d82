#pragma once
// The bodies of the karaoke fuzz targets, shared with the test that replays their corpora.
//
//   FuzzLrcFile     the input is a lyric file's bytes: decoded and parsed; the result must be
//                   valid UTF-8, times and texts of equal number, every time finite, never
//                   negative and in ascending order.
//   FuzzKtvReplies  the input is a reply of the content server: every decoder of the karaoke
//                   song and catalogue services reads it. Decoders refuse what they cannot read
//                   (they log it); any exception, crash or sanitizer report is a finding.
// A broken result raises std::logic_error naming it.

#include <string_view>

namespace mirel {

void FuzzLrcFile(std::string_view input);
void FuzzKtvReplies(std::string_view input);

}  // namespace mirel
