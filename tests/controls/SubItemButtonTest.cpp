/*
 * Exercises a tile on a small stage: Init fills title and poster from a record, and a click on the
 * button beside the tile sends that record to the stage's opened list. Repeated Init calls matter
 * most here, because a reused tile must forget its former record, poster and click listener. Other
 * tests cover the reading position taken before opening, the backdrop colours on enter and exit,
 * and a node that lacks the expected children.
 */
#include "controls/SubItemButton.h"

#include <gtest/gtest.h>

#include "ControlStage.h"
#include "controls/Mirel_Button.h"
#include "core/GlobalParameter.h"
#include "platform/log/Log.h"

namespace mirel {
namespace {

using testing_controls::ControlStage;

// A tile as the layouts build it: a button with the poster "m_Icon" and the title
// "nameMask/m_Name" over its backdrop.
struct TileStage : ControlStage {
  TileStage() {
    node = Slot("Left");
    Node* icon = Node::Create("m_Icon", node);
    poster = icon->AddComponent<Image>();
    placeholder = Picture::Filled(4, 6, 0x444444FF, "placeholder");
    // Set before the tile is added and settled, since this is the sprite a reused tile has to
    // return to.
    poster->SetSprite(placeholder, "ui/placeholderPoster.png");
    Node* mask = Node::Create("nameMask", node);
    backdrop = mask->AddComponent<Image>();
    title = Node::Create("m_Name", mask)->AddComponent<Text>();
    button = node->AddComponent<Mirel_Button>();
    tile = node->AddComponent<SubItemButton>();
    Settle();
  }
  Node* node = nullptr;
  Image* poster = nullptr;
  Image* backdrop = nullptr;
  Text* title = nullptr;
  PicturePtr placeholder;
  Mirel_Button* button = nullptr;
  SubItemButton* tile = nullptr;
};

TEST(SubItemButton, InitShowsTheTitleAndThePlaceholderAndAClickOpensTheRecord) {
  TileStage s;
  BaseAssetPtr film = ControlStage::Asset("流浪地球", "1001");
  LogCapture log;
  s.tile->Init(film, AssetType::MOVIE);
  EXPECT_EQ(s.title->text, "流浪地球");
  EXPECT_EQ(s.poster->sprite, s.placeholder);
  EXPECT_EQ(s.tile->m_TargetId, "1001");
  EXPECT_EQ(s.tile->M_Data, film);
  EXPECT_EQ(s.tile->M_Btn(), s.button);
  s.button->OnPointerClick({});
  ASSERT_EQ(s.opened.size(), 1u);
  EXPECT_EQ(s.opened[0], film);
  EXPECT_TRUE(log.Contains(LogLevel::Debug, "点击了:流浪地球contentId:1001MOVIE"));
}

TEST(SubItemButton, AReusedTileOpensOnlyItsNewRecordAndShowsThePlaceholderAgain) {
  TileStage s;
  s.tile->Init(ControlStage::Asset("A", "1"), AssetType::MOVIE);
  // Plays the part of a downloaded poster, so that the second Init has something to undo.
  s.poster->SetSprite(Picture::Filled(2, 2, 0xFF0000FF, "poster of A"), "A");
  BaseAssetPtr next = ControlStage::Asset("B", "2");
  s.tile->Init(next, AssetType::MOVIE);
  EXPECT_EQ(s.poster->sprite, s.placeholder) << "the placeholder of the first Init";
  s.button->OnPointerClick({});
  ASSERT_EQ(s.opened.size(), 1u);
  EXPECT_EQ(s.opened[0], next);
  // Two Init calls must leave a single listener. If the second merely added its own, one click
  // would open both A and B.
  EXPECT_EQ(s.button->OnClickEvent.Count(), 1u);
}

TEST(SubItemButton, AFictionTileTakesItsReadingPositionBeforeOpening) {
  TileStage s;
  std::vector<std::string> reads;
  ControlHooks::SetCurrentRead = [&](const std::string& id) {
    reads.push_back(id);
    // The order can only be seen from inside the hook; once the click returns, both effects have
    // happened.
    EXPECT_TRUE(s.opened.empty()) << "before the record opens";
  };
  s.tile->Init(ControlStage::Asset("三体", "77", AssetType::READ), AssetType::READ);
  s.button->OnPointerClick({});
  EXPECT_EQ(reads, std::vector<std::string>{"77"});
  EXPECT_EQ(s.opened.size(), 1u);

  s.tile->Init(ControlStage::Asset("流浪地球", "78"), AssetType::MOVIE);
  s.button->OnPointerClick({});
  // The count stays at the one read of 77, so a new Init on the same tile also drops the READ
  // behaviour of the record before it.
  EXPECT_EQ(reads.size(), 1u) << "films take no reading position";
}

TEST(SubItemButton, TheTitleBackdropLightsUpAndDims) {
  // Calls the two methods directly, without a pointer event, and samples green and alpha instead
  // of comparing the full colour.
  TileStage s;
  s.tile->OnEnterObj();
  EXPECT_FLOAT_EQ(s.backdrop->color.g, GlobalParameter::NAMEMASK_ENTER_COLOR.g);
  EXPECT_FLOAT_EQ(s.backdrop->color.a, GlobalParameter::NAMEMASK_ENTER_COLOR.a);
  s.tile->OnExitObj();
  EXPECT_FLOAT_EQ(s.backdrop->color.g, GlobalParameter::NAMEMASK_EXIT_COLOR.g);
  EXPECT_FLOAT_EQ(s.backdrop->color.a, GlobalParameter::NAMEMASK_EXIT_COLOR.a);
}

TEST(SubItemButton, MissingChildrenAreLoggedWithTheTileNameAndSkipped) {
  // Uses the plain stage, because TileStage would add the very children whose absence is tested.
  ControlStage s;
  Node* node = s.Slot("Bare");
  auto* tile = node->AddComponent<SubItemButton>();
  LogCapture log;
  tile->Init(ControlStage::Asset("A", "1"), AssetType::MOVIE);
  tile->OnEnterObj();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "SubItemButton Bare: no title"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "SubItemButton Bare: no poster"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "SubItemButton Bare: no pointer handler"));
  // Taken after one Init and one OnEnterObj. The second round must add no error, although it uses
  // OnExitObj, which has not run before and needs the same missing backdrop.
  size_t errors = log.Count(LogLevel::Error);
  tile->Init(ControlStage::Asset("B", "2"), AssetType::MOVIE);
  tile->OnExitObj();
  EXPECT_EQ(log.Count(LogLevel::Error), errors) << "each missing child is logged once";
  // The new record is stored even though the tile has nothing to show it with.
  EXPECT_EQ(tile->M_Data->name, "B");
}

}  // namespace
}  // namespace mirel
