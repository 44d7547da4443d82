/*
 * Runs raw fuzzer bytes through the karaoke parsers. The lyric body checks the shape of what comes
 * back and throws std::logic_error on the first broken rule. The reply body drops every decoder's
 * result, so there only an escaping exception, a crash or a sanitizer report counts.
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
  // Checked before parsing, so that bad output of DecodeText is not blamed on Parse.
  if (!LrcParser::IsValidUtf8(text)) throw std::logic_error("decoded text is not valid UTF-8");
  const LrcLyrics lyrics = LrcParser::Parse(text);
  // Must come before the loop, which uses one index for all three lists.
  if (lyrics.times.size() != lyrics.texts.size() || lyrics.times.size() != lyrics.words.size())
    throw std::logic_error("times, texts and words differ in number");
  for (size_t i = 0; i < lyrics.times.size(); ++i) {
    const int64_t t = lyrics.times[i];
    if (t < 0) throw std::logic_error("a time is negative");
    // Equal times pass: 1000, 1000 is accepted, 1000, 999 is not.
    if (i > 0 && lyrics.times[i - 1] > t) throw std::logic_error("times are not in ascending order");
    if (!LrcParser::IsValidUtf8(lyrics.texts[i])) throw std::logic_error("a line is not valid UTF-8");
    const auto& words = lyrics.words[i];
    for (size_t k = 0; k < words.size(); ++k) {
      // A word may start exactly at the end: in a line of 5 bytes, 5 passes and 6 throws.
      if (words[k].at > lyrics.texts[i].size()) throw std::logic_error("a word starts past its line");
      if (words[k].ms < 0) throw std::logic_error("a word time is negative");
      // Places must grow strictly while times may repeat: (at 0, ms 100) then (at 3, ms 100)
      // passes, but two words at 3 throw.
      if (k > 0 && (words[k].at <= words[k - 1].at || words[k].ms < words[k - 1].ms))
        throw std::logic_error("word times or places go back");
      // A word starts on a character, never inside one.
      if (words[k].at < lyrics.texts[i].size() && (static_cast<unsigned char>(lyrics.texts[i][words[k].at]) & 0xC0) == 0x80)
        throw std::logic_error("a word starts inside a character");
    }
  }
}

void FuzzKtvReplies(std::string_view input) {
  using namespace JsonDataDecode;
  using K = DataHeader_NewKTV;
  using C = DataHandler_Ktv;
  // Empty input still gives an optional that holds a value, the empty string.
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
