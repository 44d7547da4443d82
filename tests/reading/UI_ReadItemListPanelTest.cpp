// The chapter list pages its chapters twenty at a time, three to a row, and SetPage shows the
// page of a chapter with that chapter's button, and only that one, highlighted.

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/scene/LayoutLoader.h"
#include "reading/ReadingBehaviours.h"
#include "reading/UI_ReadItemListPanel.h"
#include "support/Highlights.h"

namespace mirel {
namespace {

// Feeds generated chapters to the chapter list of the reader layout and reads back its page text,
// labels, pager buttons, row height and highlights. The fixture loads the layout and steps the
// engine once before a test body runs. Each test then passes chapters and a click action to
// SetReadContents, moves with SetPage or OnButtonClick, and checks what the list shows. M_Index
// counts from 0 while the names count from 1, so index 44 is chapter 45.
std::vector<Data_ReadContentPtr> Chapters(int n) {
  std::vector<Data_ReadContentPtr> chapters;
  for (int i = 0; i < n; ++i) {
    auto c = std::make_shared<Data_ReadContent>();
    c->M_Index = i;
    c->Name = "第" + std::to_string(i + 1) + "章";
    chapters.push_back(c);
  }
  return chapters;
}

// Gives each test its own engine and reader page. The behaviours are registered before the layout
// that uses them is loaded, and engine is declared first so that it is destroyed after page.
class ChapterList : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterReadingBehaviours();
    page = LoadLayoutAsset(MIREL_ASSETS_DIR "/layouts", "reading/reader", &engine.GetScene().Root(Canvas::Glasses));
    ASSERT_TRUE(page) << page.error.Text();
    Node* node = page.root->FindChild("ChapterList");
    ASSERT_NE(node, nullptr);
    list = node->GetComponent<UI_ReadItemListPanel>();
    ASSERT_NE(list, nullptr);
    engine.Step(1.0f / 60);
  }
  // A missing control counts as not shown, so only an expectation of true proves that the control
  // exists.
  bool PagerShown(const Ref<BasePointerHandler>& c) const { return c && c->GetNode().ActiveSelf(); }

  Engine engine;
  LayoutResult page;
  UI_ReadItemListPanel* list = nullptr;
};

// One chapter count with the state expected on the first and last pages. For 288 chapters, 14 full
// pages hold 280 and the 15th holds 8; three to a row makes 3 rows of 100, and index 287 is the
// page's button 7.
struct PagingCase {
  int chapters;
  int pages;
  int firstPageButtons;
  // SetPage at the last chapter: the page text, the buttons shown, the rows' height and the
  // button highlighted.
  std::string lastPage;
  int lastPageButtons;
  float lastPageHeight;
  std::string lastHighlighted;
};

TEST_F(ChapterList, PagesTwentyChaptersAtATimeAndSetPageHighlightsTheChapterAtEitherEnd) {
  const PagingCase cases[] = {
      {1, 1, 1, "1/1", 1, 100, "Item0"},
      {20, 1, 20, "1/1", 20, 700, "Item19"},
      {21, 2, 20, "2/2", 1, 100, "Item0"},
      {288, 15, 20, "15/15", 8, 300, "Item7"},
  };
  for (const PagingCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.chapters) + " chapters");
    std::vector<std::string> clicked;
    list->SetReadContents(Chapters(c.chapters), [&](const Data_ReadContentPtr& ch) { clicked.push_back(ch->Name); },
                          nullptr, 1);
    list->OnEnter();
    engine.Step(1.0f / 60);
    EXPECT_EQ(list->maxCount, c.pages);
    EXPECT_EQ(list->PageText(), "1/" + std::to_string(c.pages));
    EXPECT_EQ(list->ShownLabels().size(), static_cast<size_t>(c.firstPageButtons));
    EXPECT_FALSE(PagerShown(list->last));
    // On page 1 the next button depends on there being a second page: 20 chapters hide it, 21 show
    // it.
    EXPECT_EQ(PagerShown(list->next), c.pages > 1);

    // SetPage takes an index counted from 0, so this asks for the last chapter.
    list->SetPage(c.chapters - 1);
    engine.Step(1.0f / 60);
    EXPECT_EQ(list->PageText(), c.lastPage);
    EXPECT_EQ(list->ShownLabels().size(), static_cast<size_t>(c.lastPageButtons));
    EXPECT_FLOAT_EQ(list->ItemRootHeight(), c.lastPageHeight);
    EXPECT_EQ(PagerShown(list->last), c.pages > 1);
    EXPECT_FALSE(PagerShown(list->next));
    auto lit = ShownHighlights(list->GetNode());
    ASSERT_EQ(lit.size(), 1u) << JoinPaths(lit);
    // Keeps the part of the path after the last slash, which is the name of the highlighted
    // button's node.
    EXPECT_EQ(lit[0].substr(lit[0].rfind('/') + 1), c.lastHighlighted);
    EXPECT_EQ(list->ShownLabels().back(), "第" + std::to_string(c.chapters) + "章");

    // A page past the last stays on the last.
    list->OnButtonClick(+1);
    EXPECT_EQ(list->PageText(), c.lastPage);

    list->SetPage(0);
    engine.Step(1.0f / 60);
    EXPECT_EQ(list->PageText(), "1/" + std::to_string(c.pages));
    lit = ShownHighlights(list->GetNode());
    ASSERT_EQ(lit.size(), 1u) << JoinPaths(lit);
    EXPECT_EQ(lit[0].substr(lit[0].rfind('/') + 1), "Item0");
    EXPECT_EQ(list->ShownLabels().front(), "第1章");
    // The next case reuses this list, so each OnEnter is paired with an OnExit before new chapters
    // are set.
    list->OnExit();
  }
}

TEST_F(ChapterList, AClickedChapterGoesToTheActionGivenAndTheListOpensAtTheChapterOfTheHistory) {
  std::vector<int> clicked;
  list->SetReadContents(Chapters(45), [&](const Data_ReadContentPtr& ch) { clicked.push_back(ch->M_Index); }, nullptr, 21);
  // 45 chapters make pages of 20, 20 and 5, so the list opens on the second, which begins with
  // chapter 21.
  EXPECT_EQ(list->PageText(), "2/3");
  EXPECT_EQ(list->ShownLabels().front(), "第21章");
  list->OnButtonClick(+1);
  EXPECT_EQ(list->PageText(), "3/3");
  ASSERT_EQ(list->ShownLabels().size(), 5u);
  // Five buttons fill one row of three and part of another, hence two rows of 100.
  EXPECT_FLOAT_EQ(list->ItemRootHeight(), 200);
  // The click carries a fresh copy of the chapter, so the action must receive the data passed in,
  // whichever object holds it.
  list->OnContentClick(std::make_shared<Data_ReadContent>(*Chapters(45)[44]));
  EXPECT_EQ(clicked, std::vector<int>{44});
}

}  // namespace
}  // namespace mirel
