/*
 * Checks how a Mirel_RecordItem fills its texts from a record and where it sends a click. Init
 * stores the asset, the delete callback and the play record; a later click goes either to
 * CallBackMgr::ShowAssetContentPanel or, while VisionDeleteState is on, to the callback. The press
 * sound is played on both paths.
 */
#include "controls/Mirel_RecordItem.h"

#include <gtest/gtest.h>

#include <memory>

#include "ControlStage.h"

namespace mirel {
namespace {

using testing_controls::ControlStage;
using testing_controls::ScaleOf;

// The local play record of a film, as the history page hands it over.
struct PlayRecord {
  // The watched part as a fraction in text form, "0.5" for half; text that is no number counts as
  // nothing watched.
  std::string process;
};

struct RecordStage : ControlStage {
  RecordStage() {
    node = Slot("Left");
    Node* name = Node::Create("Name", node);
    Node* progress = Node::Create("Progress", node);
    Node* icon = Node::Create("Icon", node);
    overlay = Node::Create("Delete", node);
    // Starts hidden, so that the delete mode test sees VisionDeleteState show it.
    overlay->SetActive(false);
    item = node->AddComponent<Mirel_RecordItem>();
    item->m_NameTex = name->AddComponent<Text>();
    item->m_ProcessTex = progress->AddComponent<Text>();
    item->M_icon = icon->AddComponent<Image>();
    item->deleteMask = NodeRef(overlay);
    Settle();
  }
  void Init(std::shared_ptr<PlayRecord> record) {
    item->Init(asset, [this](BaseAssetPtr a, Mirel_RecordItem* who) { deleted.push_back({a, who}); }, record);
  }
  BaseAssetPtr asset = Asset("流浪地球", "42");
  Node* node = nullptr;
  Node* overlay = nullptr;
  Mirel_RecordItem* item = nullptr;
  std::vector<std::pair<BaseAssetPtr, Mirel_RecordItem*>> deleted;
};

struct ProgressCase {
  std::optional<std::string> process;
  std::string shown;
};

TEST(Mirel_RecordItem, TheProgressIsTheWatchedFractionInWholePercentWithAtLeastTwoDigits) {
  // 0.125 gives 12.5 and rounds up to 13, while 0.123 gives 12. A real zero is padded to "00%",
  // but a missing, empty or unreadable value gives the single digit "0%".
  const ProgressCase cases[] = {
      {"0.5", "观看至50%"},   {"0.05", "观看至05%"}, {"1", "观看至100%"},  {"0", "观看至00%"},
      {"0.123", "观看至12%"}, {"0.125", "观看至13%"}, {"NaN", "观看至0%"}, {std::nullopt, "观看至0%"},
      {"half", "观看至0%"},   {"", "观看至0%"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Mirel_RecordItem::ProgressText(c.process), c.shown) << (c.process ? *c.process : "(no record)");
}

TEST(Mirel_RecordItem, InitShowsTheTitleAndTheProgressOfThePlayRecord) {
  RecordStage s;
  s.Init(std::make_shared<PlayRecord>(PlayRecord{"0.5"}));
  EXPECT_EQ(s.item->m_NameTex->text, "流浪地球");
  EXPECT_EQ(s.item->m_ProcessTex->text, "观看至50%");
  EXPECT_EQ(s.item->M_Data, s.asset);
  // Initialising again without a record must replace the old 50%, or a reused item would show
  // another film's progress.
  s.Init(nullptr);
  EXPECT_EQ(s.item->m_ProcessTex->text, "观看至0%");
}

// Listeners of OnClickEvent hear nothing, because the item handles the click itself; the sound and
// the dip to 0.95 remain.
TEST(Mirel_RecordItem, AClickOpensTheRecordWithThePressFeedbackAndNoClickEvent) {
  RecordStage s;
  s.Init(nullptr);
  int clickEvents = 0;
  s.item->OnClickEvent.Add(&s, [&](Vec2) { ++clickEvents; });
  s.item->OnPointerClick({});
  ASSERT_EQ(s.opened.size(), 1u);
  EXPECT_EQ(s.opened[0], s.asset);
  EXPECT_EQ(clickEvents, 0);
  EXPECT_EQ(s.plays.size(), 1u);
  s.Run(0.1f);
  EXPECT_FLOAT_EQ(ScaleOf(s.node), 0.95f);
}

TEST(Mirel_RecordItem, InDeleteModeAClickHandsTheRecordToTheDeleteCallbackAndOpensNothing) {
  RecordStage s;
  s.Init(nullptr);
  s.item->VisionDeleteState(true);
  EXPECT_TRUE(s.overlay->ActiveSelf());
  s.item->OnPointerClick({});
  EXPECT_TRUE(s.opened.empty());
  ASSERT_EQ(s.deleted.size(), 1u);
  EXPECT_EQ(s.deleted[0].first, s.asset);
  EXPECT_EQ(s.deleted[0].second, s.item);
  EXPECT_EQ(s.plays.size(), 1u) << "the press sound plays in delete mode too";

  // Leaving the mode restores opening, and the delete count stays at 1.
  s.item->VisionDeleteState(false);
  EXPECT_FALSE(s.overlay->ActiveSelf());
  s.item->OnPointerClick({});
  EXPECT_EQ(s.opened.size(), 1u);
  EXPECT_EQ(s.deleted.size(), 1u);
}

TEST(Mirel_RecordItem, WithoutAnOpenerTheClickIsLoggedAndDropped) {
  RecordStage s;
  s.Init(nullptr);
  // Cleared after the stage is built, since its constructor installs an opener.
  CallBackMgr::ShowAssetContentPanel = nullptr;
  LogCapture log;
  s.item->OnPointerClick({});
  EXPECT_TRUE(log.Contains(LogLevel::Error, "ShowAssetContentPanel"));
}

}  // namespace
}  // namespace mirel
