/*
 * Watches the miss counter of a TextLayoutCache to learn when a text is laid out anew and when a
 * stored block is returned. One test changes a single Text step by step and expects one further
 * miss for each property that affects the layout, then inspects the lines and pieces of a block.
 * The other fills a small cache past its capacity and probes which entries are left. Fonts need
 * SDL video, so it is acquired first.
 */
#include "platform/render/TextLayoutCache.h"

#include <gtest/gtest.h>

#include "platform/render/SdlVideo.h"
#include "platform/scene/Text.h"

namespace mirel {
namespace {

TEST(TextLayoutCache, LaysATextOutOnceUntilSomethingItDependsOnChanges) {
  SdlVideo video = SdlVideo::Acquire(VideoNeed::FontsOnly);
  ASSERT_TRUE(video);
  FontLibrary fonts;
  TextLayoutCache cache;
  Text text;
  text.text = "<color=#FF0000FF>红</color>色 text";
  cache.Get(fonts, text, 300);
  cache.Get(fonts, text, 300);
  EXPECT_EQ(cache.Misses(), 1u);

  struct Change {
    const char* what;
    std::function<void(Text&)> apply;
  };
  const Change changes[] = {
      {"text", [](Text& t) { t.text += "!"; }},
      {"size", [](Text& t) { t.fontSize = 40; }},
      {"colour", [](Text& t) { t.color = Color(0, 1, 0); }},
      {"style", [](Text& t) { t.fontStyle = FontStyle::Bold; }},
      {"spacing", [](Text& t) { t.lineSpacing = 1.5f; }},
      {"rich text", [](Text& t) { t.richText = false; }},
  };
  // The changes pile up on the same text, so each step differs from all earlier ones and must add
  // exactly one miss.
  size_t misses = cache.Misses();
  for (const Change& c : changes) {
    c.apply(text);
    cache.Get(fonts, text, 300);
    EXPECT_EQ(cache.Misses(), ++misses) << c.what;
  }
  // The text is unchanged here; the width alone must select another entry.
  cache.Get(fonts, text, 120);
  EXPECT_EQ(cache.Misses(), ++misses) << "another wrap width";

  // The last change switched rich text off, and the colour tag below needs it on again.
  text.richText = true;
  text.color = Color(0, 0, 1);
  text.text = "<color=#FF0000FF>红</color>蓝";
  // The block comes back by reference and is read before any further Get.
  const TextBlock& block = cache.Get(fonts, text, 0);
  ASSERT_EQ(block.lines.size(), 1u);
  ASSERT_EQ(block.lines[0].pieces.size(), 2u);
  EXPECT_EQ(block.lines[0].pieces[0].color, Color(1, 0, 0));
  EXPECT_EQ(block.lines[0].pieces[1].color, Color(0, 0, 1)) << "the base colour is the text's";
}

TEST(TextLayoutCache, KeepsAtMostItsCapacity) {
  SdlVideo video = SdlVideo::Acquire(VideoNeed::FontsOnly);
  ASSERT_TRUE(video);
  FontLibrary fonts;
  TextLayoutCache cache(3);
  Text text;
  for (const char* s : {"a", "b", "c", "d"}) {
    text.text = s;
    cache.Get(fonts, text, 0);
  }
  // Four texts went through a cache of three, so one had to leave.
  EXPECT_EQ(cache.Size(), 3u);
  text.text = "d";
  cache.Get(fonts, text, 0);
  EXPECT_EQ(cache.Misses(), 4u) << "the newest is kept";
  text.text = "a";
  cache.Get(fonts, text, 0);
  // Fetching "d" was a hit and left the count at 4. "a" was stored first and not used since, so it
  // has to be laid out again.
  EXPECT_EQ(cache.Misses(), 5u) << "the oldest went";
}

}  // namespace
}  // namespace mirel
