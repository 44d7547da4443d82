/*
 * Checks how a JSON array is turned into a list of records by a builder called per element. The
 * two failure modes are compared on the same fixture, whose middle element is broken: one leaves
 * it out and reports why, the other lets the JsonError out. The index handed to the builder and
 * the input that is not an array are covered too.
 */
#include "services/RecordList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ParsedJson.h"
#include "services/BaseAssetFillings.h"

namespace mirel {
namespace {

// The second id is a string, which FilmListItem refuses; the other two elements are good.
constexpr const char* kItems = R"([
  {"id":1,"name":"a","posterUrl":"p1"},
  {"id":"2","name":"b","posterUrl":"p2"},
  {"id":3,"name":"c","posterUrl":"p3"}])";

BaseAssetPtr Film(const JsonValue& item, int) { return BaseAssetFillings::FilmListItem(item); }

TEST(RecordList, SkippingLeavesOutTheBrokenElementAndTellsWhy) {
  ParsedJson json(kItems);
  std::vector<std::string> reasons;
  BaseAssetList films = RecordList::Build(json.Root(), ElementFailure::SkipElement, Film,
                                          [&](const JsonError& error) { reasons.push_back(error.what()); });
  ASSERT_EQ(films.size(), 2u);
  EXPECT_EQ(films[0]->id, 1);
  EXPECT_EQ(films[1]->id, 3);
  ASSERT_EQ(reasons.size(), 1u);
  EXPECT_NE(reasons[0].find("id"), std::string::npos);
}

TEST(RecordList, StoppingEndsTheWholeDecode) {
  ParsedJson json(kItems);
  EXPECT_THROW(RecordList::Build(json.Root(), ElementFailure::StopDecode, Film), JsonError);
}

TEST(RecordList, IndexesCountElementsInReplyOrderIncludingSkippedOnes) {
  ParsedJson json(kItems);
  std::vector<int> indexes;
  RecordList::Build(json.Root(), ElementFailure::SkipElement, [&](const JsonValue& item, int index) {
    indexes.push_back(index);
    return Film(item, index);
  });
  // Element 1 fails after its index was noted, and the third still gets 2, not 1.
  EXPECT_EQ(indexes, (std::vector<int>{0, 1, 2}));
}

TEST(RecordList, AnEmptyListGivesNoRecordsAndSomethingElseIsRefused) {
  ParsedJson empty("[]");
  EXPECT_TRUE(RecordList::Build(empty.Root(), ElementFailure::StopDecode, Film).empty());
  // SkipElement forgives broken elements only; a root that is not an array throws in this mode
  // too.
  for (const char* text : {"null", "{}", R"("[]")"}) {
    ParsedJson json(text);
    EXPECT_THROW(RecordList::Build(json.Root(), ElementFailure::SkipElement, Film), JsonError) << text;
  }
}

}  // namespace
}  // namespace mirel
