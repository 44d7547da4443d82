// The app detail page's focus rows over small fixture scenes named by its child names: the
// detail page and the enlarged screenshots.

#include <functional>
#include <string>
#include <vector>

#include "focus/FocusFixture.h"
#include "apps/AppFocusRows.h"

namespace mirel::focus_test {
namespace {

using Names = std::vector<std::vector<std::string>>;

class AppPageRows : public FullRowsFixture {};

// Each case builds a scene under the shared page, applies the rows to the shared m, then compares
// the rows and the focused control.
TEST_F(AppPageRows, RowsOfTheAppPage) {
  struct Case {
    const char* what;
    std::function<void(AppPageRows&)> scene;
    std::function<void(Touch_Full&)> build;
    Names rows;
    std::string focused;  // "-": nothing entered
  } cases[] = {
      {"app page",
       [](AppPageRows& f) { f.Controls(f.Path("Contents"), {"Start", "shot1", "shot2"}); },
       [](Touch_Full& t) { t.Apply(FullAppContentRows(t.GetNode())); }, Names{{"Start"}, {"shot1", "shot2"}}, "Start"},
      {"enlarged screenshots",
       [](AppPageRows& f) {
         // These controls sit under their own "Big" node, not under "Contents" as in the first
         // case.
         Node* big = f.AddNode(f.page, "Big");
         f.Controls(big, {"Left_Btn", "Complete", "Right_Btn"});
       },
       [](Touch_Full& t) { t.Apply(FullAppEnlargeRows(t.GetNode())); }, Names{{"Complete"}, {"Left_Btn", "Right_Btn"}},
       "Right_Btn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both cases use the same page, so the previous scene's nodes have to go before new ones are
    // added.
    page->DestroyChildren();
    Step();
    m->pos = {0, 0};
    // Emptied so that the last call checked below comes from this case's build.
    calls.clear();
    c.scene(*this);
    c.build(*m);
    // Rows needn't follow creation order: "Complete" is created between the arrows but forms the
    // first row.
    EXPECT_EQ(RowNames(), c.rows);
    EXPECT_EQ(Focused(), c.focused);
    if (c.focused != "-") {
      ASSERT_FALSE(calls.empty());
      EXPECT_EQ(calls.back(), "enter " + c.focused);
    }
    EXPECT_TRUE(m->isInitSucceed);
  }
}


}  // namespace
}  // namespace mirel::focus_test
