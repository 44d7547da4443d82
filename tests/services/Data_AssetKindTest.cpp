/*
 * Checks the two ways of building a Data_AssetKind from JSON. Category needs the tree members as
 * well as id and name, while Zone reads only the latter two. In both, the caller supplies the
 * asset type.
 */
#include "services/Data_AssetKind.h"

#include <gtest/gtest.h>

#include "ParsedJson.h"
#include "platform/json/JsonError.h"

namespace mirel {
namespace {

TEST(Data_AssetKind, ACategoryReadsItsTreeMembersAndTakesTheKind) {
  ParsedJson json(R"({"id":3,"name":"动作","pid":"0","levels":1,"categoryType":"1"})");
  Data_AssetKindPtr kind = Data_AssetKind::Category(json.Root(), AssetType::MOVIE);
  EXPECT_EQ(kind->M_TargetId, "3");
  EXPECT_EQ(kind->M_Name, "动作");
  EXPECT_EQ(kind->pid, "0");
  // Sent as the number 1 and kept as text, like the id above; the next test sends a text id.
  EXPECT_EQ(kind->levels, "1");
  EXPECT_EQ(kind->categoryType, "1");
  EXPECT_EQ(kind->M_Type, AssetType::MOVIE);
  EXPECT_TRUE(kind->M_Assets.empty());
}

TEST(Data_AssetKind, AZoneReadsOnlyIdAndName) {
  ParsedJson json(R"({"id":"z1","name":"热播","pid":"ignored"})");
  Data_AssetKindPtr kind = Data_AssetKind::Zone(json.Root(), AssetType::APP);
  EXPECT_EQ(kind->M_TargetId, "z1");
  EXPECT_EQ(kind->M_Name, "热播");
  EXPECT_EQ(kind->pid, "");
  EXPECT_EQ(kind->M_Type, AssetType::APP);
}

// The same object without pid fails as a category but passes as a zone. A null name is refused
// even there.
TEST(Data_AssetKind, RefusesNullsAndMissingTreeMembers) {
  ParsedJson noPid(R"({"id":3,"name":"动作","levels":"1","categoryType":"1"})");
  EXPECT_THROW(Data_AssetKind::Category(noPid.Root(), AssetType::MOVIE), JsonError);
  EXPECT_NO_THROW(Data_AssetKind::Zone(noPid.Root(), AssetType::MOVIE));
  ParsedJson nullName(R"({"id":3,"name":null})");
  EXPECT_THROW(Data_AssetKind::Zone(nullName.Root(), AssetType::MOVIE), JsonError);
}

}  // namespace
}  // namespace mirel
