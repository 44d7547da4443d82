// The news panel shows exactly the element chosen, and none for an index outside its list.

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/scene/LayoutLoader.h"
#include "reading/ReadingBehaviours.h"
#include "reading/UI_NewsPanel.h"

namespace mirel {
namespace {

// Builds a three-child layout from inline JSON and compares the whole visible set after every call
// on one panel.
TEST(NewsPanel, ShowsOnlyTheElementChosenAndNoneOutsideItsList) {
  RegisterReadingBehaviours();
  Engine engine;
  LayoutResult layout = LoadLayoutFromString(R"({"root": {"name": "News",
      "components": [{"type": "UI_NewsPanel", "M_Contents": ["A", "B", "C"]}],
      "children": [{"name": "A"}, {"name": "B", "active": false}, {"name": "C"}]}})",
                                             "news.json", &engine.GetScene().Root(Canvas::Glasses));
  ASSERT_TRUE(layout) << layout.error.Text();
  auto* news = layout.root->GetComponent<UI_NewsPanel>();
  ASSERT_NE(news, nullptr);
  // Gives one character per child in the order A, B, C, with a dash for an inactive one.
  auto shown = [&] {
    std::string out;
    for (const char* name : {"A", "B", "C"}) out += layout.root->FindChild(name)->ActiveSelf() ? name : "-";
    return out;
  };
  // The cases share one panel, so their order matters: 1 must switch on B, which starts inactive,
  // and 3 after 2 must switch C off again.
  const std::pair<int, const char*> cases[] = {{1, "-B-"}, {0, "A--"}, {2, "--C"}, {3, "---"}, {-1, "---"}};
  for (const auto& [index, expected] : cases) {
    news->Show(index);
    EXPECT_EQ(shown(), expected) << "Show(" << index << ")";
  }
}

}  // namespace
}  // namespace mirel
