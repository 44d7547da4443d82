/*
 * Checks which pictures an in-memory cache gives up once a byte budget is exceeded, and how it
 * counts what it holds. A table of short scripts drives one parameterised test, each on a new
 * cache; two plain tests cover lookup and replacement under a budget too large to force anything
 * out.
 */
#include "status/SpriteMemoryCache.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace mirel {
namespace {

// A 2 x 2 picture holds 16 bytes of pixels.
PicturePtr Small(const std::string& name) { return Picture::Filled(2, 2, 0xFF0000FF, name); }

struct LruCase {
  const char* what;
  size_t budget;
  std::vector<std::string> steps;  // "+a" stores a, "?a" looks a up
  std::vector<std::string> kept;
  std::vector<std::string> dropped;
};
void PrintTo(const LruCase& c, std::ostream* os) { *os << c.what; }

class SpriteMemoryCacheLru : public ::testing::TestWithParam<LruCase> {};

TEST_P(SpriteMemoryCacheLru, DropsTheLeastRecentlyUsedBeyondTheBudget) {
  const LruCase& c = GetParam();
  SpriteMemoryCache cache(c.budget);
  for (const std::string& step : c.steps) {
    std::string url = step.substr(1);
    if (step[0] == '+') cache.Store(url, Small(url));
    else cache.Find(url);
  }
  for (const std::string& url : c.kept) EXPECT_TRUE(cache.Contains(url)) << c.what << ": " << url;
  for (const std::string& url : c.dropped) EXPECT_FALSE(cache.Contains(url)) << c.what << ": " << url;
  EXPECT_EQ(cache.BytesHeld(), 16 * cache.Count()) << c.what;
  // One picture may exceed the budget alone: with 8 bytes allowed, storing b drops a but keeps b
  // at 16 bytes.
  EXPECT_TRUE(cache.BytesHeld() <= c.budget || cache.Count() == 1) << c.what;
}

// A budget of 32 holds two pictures. After +a +b, storing c would make 48, so a goes; with ?a in
// between, b is the older one and goes instead. Listing z as dropped shows that a miss adds no
// entry.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteMemoryCacheLru,
    ::testing::Values(
        LruCase{"all fit", 64, {"+a", "+b", "+c", "+d"}, {"a", "b", "c", "d"}, {}},
        LruCase{"oldest goes first", 32, {"+a", "+b", "+c"}, {"b", "c"}, {"a"}},
        LruCase{"a lookup makes it recent", 32, {"+a", "+b", "?a", "+c"}, {"a", "c"}, {"b"}},
        LruCase{"storing again makes it recent", 32, {"+a", "+b", "+a", "+c"}, {"a", "c"}, {"b"}},
        LruCase{"the newest stays even over the budget", 8, {"+a", "+b"}, {"b"}, {"a"}},
        LruCase{"a miss changes nothing", 32, {"+a", "+b", "?z", "+c"}, {"b", "c"}, {"a", "z"}}));

TEST(SpriteMemoryCacheTest, FindGivesTheStoredPictureAndNullForAnUnknownAddress) {
  SpriteMemoryCache cache(1024);
  PicturePtr a = Small("a");
  cache.Store("a", a);
  EXPECT_EQ(cache.Find("a"), a);
  EXPECT_EQ(cache.Find("b"), nullptr);
}

TEST(SpriteMemoryCacheTest, ReplacingAPictureCountsOnlyTheNewOne) {
  SpriteMemoryCache cache(1024);
  cache.Store("a", Small("a"));
  // 4 x 4 pixels at 4 bytes make 64; a total of 80 would mean the replaced 16 were still counted.
  PicturePtr bigger = Picture::Filled(4, 4, 0xFF, "a");
  cache.Store("a", bigger);
  EXPECT_EQ(cache.Count(), 1u);
  EXPECT_EQ(cache.BytesHeld(), 64u);
  EXPECT_EQ(cache.Find("a"), bigger);
}

}  // namespace
}  // namespace mirel
