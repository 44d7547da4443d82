/*
 * Runs the karaoke parsers and decoders on arbitrary bytes. The lyric path decodes the bytes first
 * and parses only the decoded text, then checks what came out. The reply path hands one shared
 * string to each decoder and drops the results, so there only an escaping exception or a crash
 * shows a failure.
 */
#include "KtvInputs.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "ktv/LrcParser.h"
#include "services/ktv/DataHandler_Ktv.h"
#include "services/ktv/DataHeader_NewKTV.h"

namespace mirel {

void FuzzLrcFile(std::string_view input) {
  const std::string text = LrcParser::DecodeText(input);
  if (!LrcParser::IsValidUtf8(text)) throw std::logic_error("decoded text is not valid UTF-8");
  const LrcLyrics lyrics = LrcParser::Parse(text);
  if (lyrics.times.size() != lyrics.texts.size()) throw std::logic_error("times and texts differ in number");
  for (size_t i = 0; i < lyrics.times.size(); ++i) {
    const float t = lyrics.times[i];
    if (!std::isfinite(t) || t < 0) throw std::logic_error("a time is negative or not finite");
    // Equal neighbours pass, for instance 1.5 after 1.5. The finite check must come first: a NaN
    // compares false here and would slip through.
    if (i > 0 && lyrics.times[i - 1] > t) throw std::logic_error("times are not in ascending order");
  }
}

void FuzzKtvReplies(std::string_view input) {
  using namespace JsonDataDecode;
  using K = DataHeader_NewKTV;
  using C = DataHandler_Ktv;
  // The optional is engaged even for empty input, so the decoders get an empty reply, not an
  // absent one.
  const std::optional<std::string> reply{std::string(input)};
  (void)K::ReceiveResult(reply);
  (void)K::DecodeKTVType(reply);
  (void)K::DecodeBaseData<SingerContents>(reply);
  (void)K::DecodeBaseData<MusicCount>(reply);
  (void)K::DecodeBaseDataPage<MusicClick>(reply);
  (void)K::DecodeBaseDataPage<KTVRecord>(reply);
  (void)K::DecodeSingerAndSongProtalPage<Search_Singer>(reply);
  (void)K::DecodeSingerAndSongProtalPage<Music>(reply);
  (void)K::DecodeLikeList<LikeMusic>(reply);
  (void)C::DecodeKTVType(reply);
  (void)C::DecodeKtvRecommend(reply);
  (void)C::DecodeKtvArea(reply);
  (void)C::DecodeAreaAsset(reply);
  (void)C::DecodeKtvContent(reply);
  (void)C::DecodeAssetList(reply);
  (void)C::DecodeFreeAssetList(reply);
}

}  // namespace mirel
