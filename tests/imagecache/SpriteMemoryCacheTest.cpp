/*
 * Tests the memory side of the picture cache with tiny pictures of known size and no files,
 * network or engine. Store and Find both mark a picture as recently used, and what lies past the
 * budgets is dropped from the oldest end. Pictures that someone else still holds are treated apart
 * from idle ones, which only the cache holds, so the tests steer the outcome by keeping or
 * releasing their own pointers. Releasing a pointer tells the cache nothing; the change takes
 * effect at the next Sweep.
 */
#include "imagecache/SpriteMemoryCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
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
  // The first character is the action and the rest is the address, so "?z" looks up "z".
  std::vector<std::string> steps;  // "+a" stores a, "?a" looks a up
  std::vector<std::string> kept;
  std::vector<std::string> dropped;
};
void PrintTo(const LruCase& c, std::ostream* os) { *os << c.what; }

class SpriteMemoryCacheLru : public ::testing::TestWithParam<LruCase> {};

TEST_P(SpriteMemoryCacheLru, DropsTheLeastRecentlyUsedBeyondTheBudget) {
  const LruCase& c = GetParam();
  SpriteMemoryCache cache(c.budget);
  // The pictures are handed over without keeping a pointer, so they are idle at once and the
  // budget may drop any but the newest.
  for (const std::string& step : c.steps) {
    std::string url = step.substr(1);
    if (step[0] == '+') cache.Store(url, Small(url));
    else cache.Find(url);
  }
  for (const std::string& url : c.kept) EXPECT_TRUE(cache.Contains(url)) << c.what << ": " << url;
  for (const std::string& url : c.dropped) EXPECT_FALSE(cache.Contains(url)) << c.what << ": " << url;
  // Each picture is 16 bytes, so the byte total must follow the count exactly. A drop that forgot
  // to subtract its bytes would show here.
  EXPECT_EQ(cache.BytesHeld(), 16 * cache.Count()) << c.what;
  EXPECT_TRUE(cache.BytesHeld() <= c.budget || cache.Count() == 1) << c.what;
}

// A budget of 32 holds two pictures. In the lookup case a and b fill it, "?a" leaves b as the
// oldest, and storing c drops b. With a budget of 8 not even one picture fits, but the newest is
// kept all the same.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteMemoryCacheLru,
    ::testing::Values(
        LruCase{"all fit", 64, {"+a", "+b", "+c", "+d"}, {"a", "b", "c", "d"}, {}},
        LruCase{"oldest goes first", 32, {"+a", "+b", "+c"}, {"b", "c"}, {"a"}},
        LruCase{"a lookup makes it recent", 32, {"+a", "+b", "?a", "+c"}, {"a", "c"}, {"b"}},
        LruCase{"storing again makes it recent", 32, {"+a", "+b", "+a", "+c"}, {"a", "c"}, {"b"}},
        LruCase{"the newest stays even over the budget", 8, {"+a", "+b"}, {"b"}, {"a"}},
        LruCase{"a miss changes nothing", 32, {"+a", "+b", "?z", "+c"}, {"b", "c"}, {"a", "z"}}));

// Pictures held elsewhere (by an image of a page on the stack) always stay; the others fill the
// budget for one page ahead, most recently used first, within the whole budget.
struct SizingCase {
  const char* what;
  size_t budget, ahead;
  std::vector<std::string> steps;  // "+a" stores a held elsewhere, "-a" stores a held by the cache alone
  std::vector<std::string> kept;
  std::vector<std::string> dropped;
};
void PrintTo(const SizingCase& c, std::ostream* os) { *os << c.what; }

class SpriteMemoryCacheSizing : public ::testing::TestWithParam<SizingCase> {};

TEST_P(SpriteMemoryCacheSizing, KeepsPicturesInUseAndAboutOnePageOfTheRest) {
  const SizingCase& c = GetParam();
  SpriteMemoryCache cache(c.budget, c.ahead);
  std::vector<PicturePtr> shown;  // the pages' images
  for (const std::string& step : c.steps) {
    std::string url = step.substr(1);
    PicturePtr picture = Small(url);
    // The extra pointer is what makes a picture count as in use. It has to be taken before the
    // move below, which empties the local one.
    if (step[0] == '+') shown.push_back(picture);
    cache.Store(url, std::move(picture));
  }
  for (const std::string& url : c.kept) EXPECT_TRUE(cache.Contains(url)) << c.what << ": " << url;
  for (const std::string& url : c.dropped) EXPECT_FALSE(cache.Contains(url)) << c.what << ": " << url;
  // The allowance of 16 bytes is the newest picture, which stays even when the page ahead is set
  // to 0.
  EXPECT_LE(cache.IdleBytes(), std::max<size_t>(c.ahead, 16)) << c.what;
}

// In the case with 64 for both budgets, c and d are in use and take 32, leaving 32 for idle
// pictures. Storing e makes three idle ones, 48 bytes, so a goes as the oldest while b and e stay.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteMemoryCacheSizing,
    ::testing::Values(
        SizingCase{"pictures in use stay beyond the budget", 32, 32, {"+a", "+b", "+c", "+d"}, {"a", "b", "c", "d"}, {}},
        SizingCase{"idle pictures fill only the page ahead", 1024, 32, {"-a", "-b", "-c", "-d"}, {"c", "d"}, {"a", "b"}},
        SizingCase{"pictures in use do not count against the page ahead", 1024, 32,
                   {"+a", "-b", "+c", "-d", "+e", "-f"}, {"a", "c", "d", "e", "f"}, {"b"}},
        SizingCase{"pictures in use leave less of the whole budget to idle ones", 64, 64,
                   {"-a", "-b", "+c", "+d", "-e"}, {"b", "c", "d", "e"}, {"a"}},
        SizingCase{"the newest stays even when nothing is left for it", 32, 0, {"-a", "-b"}, {"b"}, {"a"}}));

// A texture of a fake renderer whose release is counted.
struct FakeRenderer {
  // Handed over with each texture as a sign that the renderer still exists.
  std::shared_ptr<int> life = std::make_shared<int>(0);
  int freed = 0;
  void Upload(const PicturePtr& picture) {
    // The deleter writes to this object, so the renderer must outlive the pictures. The tests
    // declare it before the cache for that reason.
    picture->StoreTexture(1, life, std::shared_ptr<void>(new int(0), [this](void* t) {
      ++freed;
      delete static_cast<int*>(t);
    }));
  }
};

TEST(SpriteMemoryCacheTest, APictureNoPageShowsAnyMoreGivesUpItsTexturesAtTheNextSweep) {
  FakeRenderer renderer;
  SpriteMemoryCache cache(1024, 1024);
  PicturePtr onPage = Small("a");
  cache.Store("a", onPage);
  renderer.Upload(onPage);
  cache.Sweep();
  EXPECT_EQ(onPage->TextureCount(), 1u) << "a page on the stack keeps its textures";

  onPage.reset();  // the page is destroyed
  // Nothing happens when the page lets go of its pointer. The sweep is what notices that the cache
  // is now the last holder.
  cache.Sweep();
  EXPECT_TRUE(cache.Contains("a")) << "still in memory for the next page";
  EXPECT_EQ(renderer.freed, 1);

  // Holding the result makes the picture count as in use again, so a later sweep would leave a new
  // texture alone.
  PicturePtr again = cache.Find("a");
  EXPECT_EQ(again->TextureCount(), 0u);
  renderer.Upload(again);  // the next page draws it: uploaded again
  EXPECT_EQ(again->TextureCount(), 1u);
}

TEST(SpriteMemoryCacheTest, PicturesThatFallIdleBeyondThePageAheadAreDroppedWithTheirTextures) {
  FakeRenderer renderer;
  SpriteMemoryCache cache(1024, 32);  // two small pictures ahead
  std::vector<PicturePtr> page;
  for (const char* url : {"a", "b", "c", "d"}) {
    page.push_back(Small(url));
    // The page keeps its own pointer, so all four pictures stay, although they take 64 bytes and
    // only 32 are allowed for idle ones.
    cache.Store(url, page.back());
    renderer.Upload(page.back());
  }
  cache.Sweep();
  EXPECT_EQ(cache.Count(), 4u);
  EXPECT_EQ(renderer.freed, 0);
  page.clear();  // the page is destroyed
  cache.Sweep();
  EXPECT_EQ(cache.Count(), 2u);
  EXPECT_TRUE(cache.Contains("d") && cache.Contains("c")) << "the most recently used stay";
  EXPECT_EQ(renderer.freed, 4) << "the two dropped and the two kept give up their textures";
  EXPECT_EQ(cache.IdleBytes(), 32u);
  // Two dropped pictures give 2 x 16 bytes and the textures of the two kept ones another 2 x 16.
  // Taking the number also resets it, so the sweep below starts again from 0.
  EXPECT_EQ(cache.TakeFreedBytes(), 64u) << "two pictures dropped and two textures given up";
  cache.Sweep();
  EXPECT_EQ(cache.TakeFreedBytes(), 0u) << "nothing more to give up";
}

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
  PicturePtr bigger = Picture::Filled(4, 4, 0xFF, "a");
  cache.Store("a", bigger);
  EXPECT_EQ(cache.Count(), 1u);
  // 4 x 4 pixels of 4 bytes are 64. Had the replaced picture still been counted, the total would
  // be 80.
  EXPECT_EQ(cache.BytesHeld(), 64u);
  EXPECT_EQ(cache.Find("a"), bigger);
}

}  // namespace
}  // namespace mirel
