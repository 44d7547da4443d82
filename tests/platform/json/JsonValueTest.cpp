/*
 * Checks how JsonValue reads a parsed document: lookups, types, text forms, typed reads and
 * iteration. A lookup that finds nothing gives an absent value instead of throwing, and that value
 * can be queried further, so a chain of lookups needs one check at its end. Absent and null are
 * kept apart throughout. The tests hold the document in a local while they use values taken from
 * it.
 */
#include "platform/json/JsonValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/json/JsonDocument.h"

namespace mirel {
namespace {

// Parses text that is expected to be valid. It uses EXPECT and not ASSERT because a gtest ASSERT
// can't be used in a function that returns a value; on a bad text the test goes on with a failed
// document.
JsonDocument Parse(std::string_view text) {
  JsonDocument doc = JsonDocument::Parse(text);
  EXPECT_TRUE(doc.Ok()) << doc.Error();
  return doc;
}

TEST(JsonValueTest, TellsAbsentMemberFromNullMember) {
  JsonDocument doc = Parse(R"({"a":null})");
  JsonValue a = doc.Root()["a"];
  JsonValue b = doc.Root()["b"];
  EXPECT_FALSE(a.IsAbsent());
  EXPECT_TRUE(a.IsNull());
  EXPECT_EQ(a.Type(), JsonType::Null);
  EXPECT_TRUE(b.IsAbsent());
  EXPECT_FALSE(b.IsNull());
  EXPECT_EQ(b.Type(), JsonType::Absent);
  EXPECT_TRUE(doc.Root().Has("a"));
  EXPECT_FALSE(doc.Root().Has("b"));
}

TEST(JsonValueTest, ReportsTheTypeOfEachKindOfValue) {
  // The member "u" is 2^64 - 1, above the signed 64-bit range, and must still be an Integer and
  // not turn into a Float.
  JsonDocument doc = Parse(
      R"({"s":"x","i":-3,"u":18446744073709551615,"f":1.5,"t":true,"n":null,"a":[],"o":{}})");
  struct Case {
    const char* key;
    JsonType type;
  };
  for (Case c : {Case{"s", JsonType::String}, Case{"i", JsonType::Integer},
                 Case{"u", JsonType::Integer}, Case{"f", JsonType::Float},
                 Case{"t", JsonType::Bool}, Case{"n", JsonType::Null},
                 Case{"a", JsonType::Array}, Case{"o", JsonType::Object},
                 Case{"missing", JsonType::Absent}}) {
    EXPECT_EQ(doc.Root()[c.key].Type(), c.type) << c.key;
  }
  EXPECT_TRUE(doc.Root()["i"].IsNumber());
  EXPECT_TRUE(doc.Root()["f"].IsNumber());
  EXPECT_FALSE(doc.Root()["s"].IsNumber());
}

TEST(JsonValueTest, GivesTheTextFormOfEveryKindOfValue) {
  JsonDocument doc = Parse(R"({"s":"上映 2024","empty":"","i":5,"neg":-42,"zero":0,
      "big":18446744073709551615,"f":8.5,"whole":8.0,"third":0.1,"exp":1e21,"t":true,"fa":false,
      "n":null,"a":[1, "x" ,null],"o":{"k" : [true]}})");
  struct Case {
    const char* key;
    const char* text;
  };
  // ToText doesn't throw: null and missing members both give the empty text. A whole float loses
  // its fraction, 8.0 becoming 8, and 1e21 becomes 1e+21. Arrays and objects are written
  // compactly, so the spaces in the source text vanish.
  for (Case c : {Case{"s", "上映 2024"}, Case{"empty", ""}, Case{"i", "5"}, Case{"neg", "-42"},
                 Case{"zero", "0"}, Case{"big", "18446744073709551615"}, Case{"f", "8.5"},
                 Case{"whole", "8"}, Case{"third", "0.1"}, Case{"exp", "1e+21"},
                 Case{"t", "True"}, Case{"fa", "False"}, Case{"n", ""}, Case{"missing", ""},
                 Case{"a", R"([1,"x",null])"}, Case{"o", R"({"k":[true]})"}}) {
    EXPECT_EQ(doc.Root()[c.key].ToText(), c.text) << c.key;
  }
}

TEST(JsonValueTest, UnescapesStringsIntoUtf8) {
  // The third item is a surrogate pair: d83d and de00 join into the single code point U+1F600,
  // which is four bytes in UTF-8. Encoding each half by itself would give six bytes and invalid
  // UTF-8.
  JsonDocument doc = Parse(R"(["a\"b\\c\n", "\u4e2d\u6587", "\ud83d\ude00", "x\u0000y"])");
  EXPECT_EQ(doc.Root().At(0).AsString(), "a\"b\\c\n");
  EXPECT_EQ(doc.Root().At(1).AsString(), "中文");
  EXPECT_EQ(doc.Root().At(2).AsString(), "\xF0\x9F\x98\x80");
  // The length is given because the text holds a zero byte; without it the view would end after x.
  EXPECT_EQ(doc.Root().At(3).AsString(), std::string_view("x\0y", 3));
}

TEST(JsonValueTest, TypedReadsGiveTheFallbackForAnyOtherType) {
  JsonDocument doc = Parse(R"({"s":"12","i":12,"f":2.5,"b":true,"n":null,
                               "huge":18446744073709551615})");
  JsonValue root = doc.Root();
  EXPECT_EQ(root["s"].AsString("none"), "12");
  EXPECT_EQ(root["i"].AsString("none"), "none");
  EXPECT_EQ(root["missing"].AsString("none"), "none");
  // Typed reads don't convert between text and numbers: the string "12" gives the fallback. AsInt
  // also refuses 2.5 and 2^64 - 1, which it can't return exactly, while AsDouble does accept an
  // integer.
  EXPECT_EQ(root["i"].AsInt(-1), 12);
  EXPECT_EQ(root["s"].AsInt(-1), -1);
  EXPECT_EQ(root["f"].AsInt(-1), -1);
  EXPECT_EQ(root["huge"].AsInt(-1), -1);
  EXPECT_DOUBLE_EQ(root["f"].AsDouble(-1), 2.5);
  EXPECT_DOUBLE_EQ(root["i"].AsDouble(-1), 12.0);
  EXPECT_DOUBLE_EQ(root["s"].AsDouble(-1), -1);
  EXPECT_TRUE(root["b"].AsBool(false));
  EXPECT_FALSE(root["n"].AsBool(false));
  // True here is the fallback, not a reading of 12 as true; a number is no bool.
  EXPECT_TRUE(root["i"].AsBool(true));
}

TEST(JsonValueTest, LookupThroughAnythingButAnObjectIsAbsentAndNeverThrows) {
  JsonDocument doc = Parse(R"({"list":[{"name":"a"}],"text":"x","n":null})");
  JsonValue root = doc.Root();
  EXPECT_TRUE(root["list"]["name"].IsAbsent());
  EXPECT_TRUE(root["text"]["name"].IsAbsent());
  EXPECT_TRUE(root["n"]["name"].IsAbsent());
  // Each step works on an absent value and yields another one, however long the chain.
  EXPECT_TRUE(root["missing"]["deeper"]["still"].IsAbsent());
  EXPECT_TRUE(root["list"].At(1).IsAbsent());
  EXPECT_TRUE(root["text"].At(0).IsAbsent());
  EXPECT_EQ(root["list"].At(0)["name"].AsString(), "a");
  EXPECT_TRUE(JsonValue()["x"].IsAbsent());
}

TEST(JsonValueTest, MemberLookupIsCaseSensitiveAndTakesTheFirstOfRepeatedNames) {
  // Repeated names are legal for the parser, and the first one wins; "Name" is a different member
  // because of its capital.
  JsonDocument doc = Parse(R"({"Name":"upper","name":"first","name":"second"})");
  EXPECT_EQ(doc.Root()["name"].AsString(), "first");
  EXPECT_EQ(doc.Root()["Name"].AsString(), "upper");
  EXPECT_TRUE(doc.Root()["NAME"].IsAbsent());
}

TEST(JsonValueTest, IteratesArrayItemsInOrder) {
  JsonDocument doc = Parse(R"({"data":[{"id":1},{"id":2},{"id":3}],"none":[],"o":{"a":1}})");
  std::vector<int64_t> ids;
  for (JsonValue item : doc.Root()["data"].Items()) ids.push_back(item["id"].AsInt());
  EXPECT_EQ(ids, (std::vector<int64_t>{1, 2, 3}));
  EXPECT_EQ(doc.Root()["data"].Size(), 3u);
  // The loop bodies must not run: an empty array, an object and a missing member all give no
  // items, so callers can iterate without checking the type.
  for (JsonValue item : doc.Root()["none"].Items()) ADD_FAILURE() << item.ToJson();
  for (JsonValue item : doc.Root()["o"].Items()) ADD_FAILURE() << item.ToJson();
  for (JsonValue item : doc.Root()["missing"].Items()) ADD_FAILURE() << item.ToJson();
}

TEST(JsonValueTest, IteratesObjectMembersInTheOrderOfTheText) {
  // The names are deliberately out of alphabetical order, so a sorted container behind the
  // document would be noticed.
  JsonDocument doc = Parse(R"({"z":1,"a":null,"m":{"x":true}})");
  std::vector<std::string> names;
  std::vector<JsonType> types;
  for (auto [name, value] : doc.Root().Members()) {
    names.emplace_back(name);
    types.push_back(value.Type());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"z", "a", "m"}));
  EXPECT_EQ(types, (std::vector<JsonType>{JsonType::Integer, JsonType::Null, JsonType::Object}));
  EXPECT_EQ(doc.Root().Size(), 3u);
  // A number has size 0 and no members, and iterating over it is allowed.
  EXPECT_EQ(doc.Root()["z"].Size(), 0u);
  for (auto member : doc.Root()["z"].Members()) ADD_FAILURE() << member.name;
}

TEST(JsonValueTest, ValuesStayValidWhenTheDocumentIsMoved) {
  std::string text = R"({"name":"电影"})";
  JsonDocument doc = JsonDocument::Parse(text);
  JsonValue name = doc.Root()["name"];
  std::string_view view = name.AsString();
  // Overwrites the source at the same length, so a value that still pointed into it would now read
  // x characters.
  text.assign(text.size(), 'x');  // the parser keeps its own copy
  // Both name and view were taken from doc before this move. They are read afterwards, so the
  // parsed data must stay at its address when ownership passes on.
  JsonDocument moved = std::move(doc);
  EXPECT_EQ(name.AsString(), "电影");
  EXPECT_EQ(view, "电影");
}

}  // namespace
}  // namespace mirel
