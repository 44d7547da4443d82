#include "search/UI_SelectPanel.h"

#include <algorithm>
#include <utility>

#include "controls/Mirel_Button.h"
#include "core/MsgKey.h"
#include "core/PortalContext.h"
#include "core/SDKManager.h"
#include "focus/Touch_Full.h"
#include "platform/log/Log.h"
#include "platform/log/TimeText.h"
#include "platform/scene/Image.h"
#include "platform/scene/Text.h"
#include "platform/time/TimerService.h"
#include "services/DataHandler_App.h"
#include "services/DataHandler_Film.h"
#include "services/DataHandler_Read.h"
#include "services/ktv/DataHeader_NewKTV.h"
#include "search/SearchArea.h"
#include "shell/UIManager.h"
#include "imagecache/SpriteCacheManager.h"

namespace mirel {
void UI_SelectPanel::DeclareFields(Fields<UI_SelectPanel> f) {
  UI_BasePanel::DeclareFields(f);
  // References and settings are declared here; the current choices (indices, area, year, cost) are
  // not, since Init sets them. titleHight is the exception: LayoutLines overwrites whatever value
  // was declared.
  f.Field("root_level_1", &UI_SelectPanel::root_level_1)
      .Field("root_level_2", &UI_SelectPanel::root_level_2)
      .Field("template_TypeButton", &UI_SelectPanel::template_TypeButton)
      .Field("m_Title", &UI_SelectPanel::m_Title)
      .Field("btn_All_1", &UI_SelectPanel::btn_All_1)
      .Field("singerItem", &UI_SelectPanel::singerItem)
      .Field("line_1AllToggle", &UI_SelectPanel::line_1AllToggle)
      .Field("mirel_1ToggleGroup", &UI_SelectPanel::mirel_1ToggleGroup)
      .Field("btn_All_2", &UI_SelectPanel::btn_All_2)
      .Field("Line3_Area", &UI_SelectPanel::Line3_Area)
      .Field("Line4_Year", &UI_SelectPanel::Line4_Year)
      .Field("Line5_Cost", &UI_SelectPanel::Line5_Cost)
      .Field("root_Content", &UI_SelectPanel::root_Content)
      .Field("template_Item", &UI_SelectPanel::template_Item)
      .Field("NullObj", &UI_SelectPanel::NullObj)
      .Field("titleHight", &UI_SelectPanel::titleHight)
      .Field("contentRoot", &UI_SelectPanel::contentRoot)
      .Field("filterArea", &UI_SelectPanel::filterArea)
      .Field("backButton", &UI_SelectPanel::backButton)
      .Field("noticeText", &UI_SelectPanel::noticeText);
}

// ---- kinds ------------------------------------------------------------------------------------

std::string UI_SelectPanel::TitleFor(AssetType kind) {
  switch (kind) {
    case AssetType::MOVIE: return "影视";
    case AssetType::READ: return "阅读";
    case AssetType::KTV: return "随身K";
    case AssetType::APP: return "应用";
    // The empty title also marks a kind without a filter page: Init tests for it and stops before
    // any request goes out.
    default: return "";
  }
}

std::string UI_SelectPanel::PanelNameFor(AssetType kind) {
  switch (kind) {
    case AssetType::MOVIE: return "ListPanel_Film";
    case AssetType::READ: return "ListPanel_Read";
    case AssetType::KTV: return "ListPanel_Ktv";
    case AssetType::APP: return "ListPanel_App";
    default: return "";
  }
}

const std::vector<std::string>& UI_SelectPanel::LinesOf(AssetType kind) {
  // The entries are compared with the node names under the filter area, so renaming a node there
  // hides its line until the name is changed here too. The vectors are static because a reference
  // to them is returned.
  static const std::vector<std::string> film = {"Line1", "Line2", "Area", "Year", "Cost"};
  static const std::vector<std::string> read = {"Line1", "Line2", "Cost"};
  static const std::vector<std::string> ktv = {"Line1", "Alphabet", "Singers", "Cost"};
  static const std::vector<std::string> app = {"Line1", "Line2"};
  static const std::vector<std::string> none;
  switch (kind) {
    case AssetType::MOVIE: return film;
    case AssetType::READ: return read;
    case AssetType::KTV: return ktv;
    case AssetType::APP: return app;
    default: return none;
  }
}

// ---- life -------------------------------------------------------------------------------------

void UI_SelectPanel::Awake() {
  UI_BasePanel::Awake();
  BindOnce();
  EndWaiting();  // neither the spinner nor the failure line shows
  if (Node* n = NullObj.Get()) n->SetActive(false);
  if (Text* t = noticeText.Get()) t->GetNode().SetActive(false);
}

// The toggle groups' and buttons' listeners, attached once when the page is made.
void UI_SelectPanel::BindOnce() {
  // A second pass would add every listener again, and one click would then run its handler twice.
  if (bound_) return;
  bound_ = true;
  Weak<UI_SelectPanel> self(this);
  // The group hands over the name of the clicked toggle, and that name is the filter value itself.
  // A group the scene does not have is skipped.
  auto bindGroup = [&](Mirel_ToggleGroup* group, void (UI_SelectPanel::*handler)(const std::string&)) {
    if (!group) return;
    group->OnClickEvent.Add(this, [self, handler](const std::string& name) {
      if (UI_SelectPanel* page = self.Get()) (page->*handler)(name);
    });
  };
  bindGroup(Line3_Area.Get(), &UI_SelectPanel::OnAreaChanged);
  bindGroup(Line4_Year.Get(), &UI_SelectPanel::OnYearChanged);
  bindGroup(Line5_Cost.Get(), &UI_SelectPanel::OnCostChanged);
  bindGroup(mirel_1ToggleGroup.Get(), &UI_SelectPanel::OnClick_alphabet);
  if (Mirel_TypeButton* all = btn_All_1.Get())
    all->OnClickEvent.Add(this, [self](Vec2) {
      // -1 stands for the "all" button: MarkLine lights it for that index and Level1Key then
      // returns no key.
      if (UI_SelectPanel* page = self.Get()) page->OnLeve1Changed(-1);
    });
  if (Mirel_TypeButton* all = btn_All_2.Get())
    all->OnClickEvent.Add(this, [self](Vec2) {
      if (UI_SelectPanel* page = self.Get()) page->OnLevel2Changed(-1);
    });
  if (BasePointerHandler* back = backButton.Get())
    back->OnClickEvent.Add(this, [self](Vec2) {
      UI_SelectPanel* page = self.Get();
      if (UIManager* stack = page ? PortalOf(*page).stack : nullptr) stack->OnReturnClick();
    });
}

void UI_SelectPanel::OnEnable() {
  UI_BasePanel::OnEnable();
  // The flag pairs with OnDisable, so a hidden page does not react to the bus and a repeated
  // enable does not register twice. Without a bus it stays false, and the next enable tries again.
  if (EventBus* bus = Bus(); bus && !listening_) {
    listening_ = true;
    MsgKey::Listen(*bus, MsgKey::RefreshData, this, [this] { ToRefresh(); });
    // Sets the flag and requests nothing; the RefreshData message above is what calls ToRefresh.
    MsgKey::Listen(*bus, MsgKey::over, this, [this] { toRefresh = true; });
  }
  // Requests cut off while the page was hidden go out again.
  for (Tracked* t : {&types_, &list_, &singers_}) {
    // A request that was answered or is still pending is left alone, so nothing is asked for
    // twice. What remains is a slot that was in use and whose handle ended without an answer.
    if (t->active && !t->answered && !t->handle.Pending() && t->send) {
      Log::Debug("筛选页: a request cut off while the page was hidden is sent again");
      t->send();
    }
  }
}

void UI_SelectPanel::OnDisable() {
  if (EventBus* bus = Bus(); bus && listening_) bus->RemoveAllListeners(this);
  listening_ = false;
  UI_BasePanel::OnDisable();
}

void UI_SelectPanel::OnDestroy() {
  // The slots' closures hold a plain pointer to the page, so the requests are cancelled before the
  // page goes.
  for (Tracked* t : {&types_, &list_, &singers_}) t->handle.Cancel();
  if (EventBus* bus = Bus(); bus && listening_) bus->RemoveAllListeners(this);
  listening_ = false;
  UI_BasePanel::OnDestroy();
}

// Null without a scene, so each caller tests the result before using it.
EventBus* UI_SelectPanel::Bus() const { return HasScene() ? Services().bus : nullptr; }

void UI_SelectPanel::OnEnter() {
  UI_BasePanel::OnEnter();
  // Kept until OnExit so that the report of leaving carries the same start time as the report of
  // entering. M_PanelName comes from Init, which therefore has to run before the page is entered.
  M_StartTime = TimeText::LocalDateTime(Now());
  if (SDKManager* host = PortalOf(*this).host) host->OnPanelEvent(M_PanelName, M_StartTime, M_PanelName, UsageAction::In);
}

void UI_SelectPanel::OnExit() {
  if (SDKManager* host = PortalOf(*this).host) host->OnPanelEvent(M_PanelName, M_StartTime, M_PanelName, UsageAction::Out);
  M_StartTime.clear();
  UI_BasePanel::OnExit();
}

void UI_SelectPanel::Update(float dt) {
  // The slots are checked first, so the spinner decision below rests on the state of this frame.
  for (Tracked* t : {&types_, &list_, &singers_}) CheckTracked(*t, dt);
  // Acts on a change alone: BeginWaiting and EndWaiting are not repeated every frame.
  if (const bool show = Loading(); show != Waiting()) {
    if (show) BeginWaiting();
    else EndWaiting();
  }
  // The left test stops the countdown at zero, so the notice is hidden once. With 0.01 s left and
  // a frame of 0.016 s the value becomes -0.006 and the text is hidden; the next frame fails the
  // first test.
  if (noticeLeft_ > 0 && (noticeLeft_ -= dt) <= 0) {
    if (Text* t = noticeText.Get()) t->GetNode().SetActive(false);
  }
}

bool UI_SelectPanel::Loading() const {
  // One slow request is enough. A request answered after 0.4 s never brings up the spinner, as the
  // wait has to exceed 0.5 s.
  for (const Tracked* t : {&types_, &list_, &singers_})
    if (t->active && !t->answered && t->handle.Pending() && t->waited > kLoadingDelay) return true;
  return false;
}

bool UI_SelectPanel::ShowsError() const { return FailureShown(); }

// ---- Init and line 1 ---------------------------------------------------------------------------

void UI_SelectPanel::Init(int kind, const std::string& levelType, const std::string& typeTwo) {
  // The number is not checked here: a value that names no known kind reaches the default cases and
  // ends at the error in the other Init.
  Init(static_cast<AssetType>(kind), levelType, typeTwo);
}

void UI_SelectPanel::Init(AssetType aType, const std::string& levelType, const std::string& index) {
  TypeTow = index;
  currentTypeId = levelType;
  M_Type = aType;
  if (TitleFor(aType).empty()) {
    Log::Error("筛选页: no filter page for kind {}", static_cast<int>(aType));
    return;
  }
  if (Text* t = m_Title.Get()) t->text = TitleFor(aType);
  M_PanelName = PanelNameFor(aType);
  // A fresh start: no filters, nothing shown from an earlier opening.
  inited = false;
  // With inited false, the area, year and cost handlers return at once, so a toggle event raised
  // by the resets below cannot load results for a half-reset page.
  c_Line1Index = c_Line2Index = -1;
  currentArea = currentYear = starYear = endYear = currentCost = std::nullopt;
  for (Mirel_ToggleGroup* g : {Line3_Area.Get(), Line4_Year.Get(), Line5_Cost.Get(), mirel_1ToggleGroup.Get()})
    if (g) g->GoBackToDefault();
  HideFailure();
  RecoverTiles();
  ClearLine(Line1_Buttons);
  ClearLine(Line2_Buttons);
  // Both button lists are empty by now, so these two calls just light the "all" buttons.
  MarkLine(btn_All_1.Get(), Line1_Buttons, -1);
  MarkLine(btn_All_2.Get(), Line2_Buttons, -1);
  for (NodeHandle& h : singerItems)
    if (Node* n = h.Get()) n->Destroy();
  singerItems.clear();
  ApplyKindLines();
  // Comes last, so that the answer meets cleared lines and the layout of the new kind.
  SendTypes1();
}

void UI_SelectPanel::ApplyKindLines() {
  Node* area = filterArea.Get();
  if (!area) return;
  const auto& shown = LinesOf(M_Type);
  for (int i = 0; i < area->ChildCount(); ++i) {
    Node* line = area->Child(i);
    // A child whose name is not listed goes dark, so for apps everything but Line1 and Line2
    // disappears.
    line->SetActive(std::find(shown.begin(), shown.end(), line->Name()) != shown.end());
  }
  LayoutLines();
}

// The shown lines one below the other; the grid starts below the last.
void UI_SelectPanel::LayoutLines() {
  Node* area = filterArea.Get();
  if (!area) return;
  int visible = 0;
  for (int i = 0; i < area->ChildCount(); ++i) {
    Node* line = area->Child(i);
    if (!line->ActiveSelf()) continue;
    // Hidden lines are not counted and leave no gap. The four karaoke lines land at 0, -96, -192
    // and -288.
    line->anchoredPosition.y = -kLineHeight * static_cast<float>(visible);
    ++visible;
  }
  // The grid starts 40 px below the lines: five film lines give 5 * 96 + 40 = 520, four karaoke
  // lines give 424. Has to be computed again whenever a line is shown or hidden.
  titleHight = kLineHeight * static_cast<float>(visible) + 40;
  if (Node* grid = root_Content.Get()) grid->anchoredPosition.y = -titleHight;
  SetContentHeight(titleHight + kEmptyHeight);
}

void UI_SelectPanel::SendTypes1() {
  Weak<UI_SelectPanel> self(this);
  auto done = [self](const AssetKindList& kinds) {
    if (UI_SelectPanel* page = self.Get()) {
      // Must be set before ResetTypesLevel1, which goes on to SendTypes2 and there may put the
      // level-2 request into this same slot. Set afterwards, it would mark that new request as
      // answered.
      page->types_.answered = true;
      page->ResetTypesLevel1(kinds);
    }
  };
  Track(
      types_,
      [this, done] {
        const TaskOwnerPtr& owner = Owner();
        switch (M_Type) {
          case AssetType::MOVIE: types_.handle = DataHandler_Film::GetAssetsType(owner, done, "1", std::nullopt); break;
          case AssetType::READ: types_.handle = DataHandler_Read::GetAssetsType(owner, done, "1", std::nullopt); break;
          case AssetType::KTV: types_.handle = DataHeader_NewKTV::GetAssetsType(owner, done, "2", std::nullopt); break;
          case AssetType::APP: types_.handle = DataHandler_App::GetAssetsType(owner, done, "1", std::nullopt); break;
          default: break;
        }
      },
      [this] { ShowFailure(UI_SelectPanel::kFailedText, [this] { SendTypes1(); }); });
}

void UI_SelectPanel::ClearLine(std::vector<Weak<Mirel_TypeButton>>& buttons) {
  // The chosen index is not touched, so callers reset it themselves; a stale index could point at
  // an unrelated button of the next answer.
  for (auto& b : buttons)
    if (Mirel_TypeButton* button = b.Get()) button->GetNode().Destroy();
  buttons.clear();
}

Mirel_TypeButton* UI_SelectPanel::AddTypeButton(Node* parent, const Data_AssetKindPtr& kind, std::function<void()> click) {
  const Node* model = template_TypeButton.Get();
  // Callers must expect null: a missing parent, template or category yields no button.
  if (!parent || !model || !kind) return nullptr;
  Node* node = Node::Instantiate(*model, parent);
  node->SetActive(true);
  // The id travels as the node name. Level1Key and Level2Key read it from there, so renaming the
  // node later would change what is requested.
  node->SetName(kind->M_TargetId);
  auto* button = node->GetComponent<Mirel_TypeButton>();
  if (!button) {
    Log::Error("筛选页: the category button template has no Mirel_TypeButton");
    node->Destroy();
    return nullptr;
  }
  button->Init(kind->M_Name);
  button->OnClickEvent.Add(this, [click = std::move(click)](Vec2) { click(); });
  return button;
}

void UI_SelectPanel::MarkLine(Mirel_TypeButton* all, const std::vector<Weak<Mirel_TypeButton>>& buttons, int index) {
  // Exactly one side lights up: -1 matches no position in the loop, and any other index turns
  // "all" off.
  if (all) all->OnFocus(index == -1);
  for (size_t i = 0; i < buttons.size(); ++i)
    if (Mirel_TypeButton* b = buttons[i].Get()) b->OnFocus(static_cast<int>(i) == index);
}

void UI_SelectPanel::ResetTypesLevel1(const AssetKindList& kinds) {
  ClearLine(Line1_Buttons);
  c_Line1Index = -1;
  if (Mirel_TypeButton* all = btn_All_1.Get()) all->OnFocus(true);
  Weak<UI_SelectPanel> self(this);
  for (size_t i = 0; i < kinds.size(); ++i) {
    const int index = static_cast<int>(i);
    Mirel_TypeButton* button = AddTypeButton(root_level_1.Get(), kinds[i], [self, index] {
      if (UI_SelectPanel* page = self.Get()) page->OnLeve1Changed(index);
    });
    // A null button is stored too, so that positions here stay equal to positions in kinds, which
    // the click closures carry as their index.
    Line1_Buttons.emplace_back(button);
    // Testing button first also protects the access to kinds[i], because AddTypeButton returns
    // null for a null category.
    if (button && kinds[i]->M_TargetId == currentTypeId) {
      button->OnFocus(true);
      c_Line1Index = index;
      if (Mirel_TypeButton* all = btn_All_1.Get()) all->OnFocus(false);
    }
  }
  SendTypes2();
}

std::optional<std::string> UI_SelectPanel::Level1Key() const {
  // "All" (-1), an index past the end and a button that no longer exists give the same result: no
  // key.
  if (c_Line1Index < 0 || c_Line1Index >= static_cast<int>(Line1_Buttons.size())) return std::nullopt;
  const Mirel_TypeButton* b = Line1_Buttons[c_Line1Index].Get();
  return b ? std::optional<std::string>(b->GetNode().Name()) : std::nullopt;
}

std::optional<std::string> UI_SelectPanel::Level2Key() const {
  if (c_Line2Index < 0 || c_Line2Index >= static_cast<int>(Line2_Buttons.size())) return std::nullopt;
  const Mirel_TypeButton* b = Line2_Buttons[c_Line2Index].Get();
  return b ? std::optional<std::string>(b->GetNode().Name()) : std::nullopt;
}

// ---- line 2 -----------------------------------------------------------------------------------

void UI_SelectPanel::SendTypes2() {
  // Captured by the send closure below, so a resend after the page was hidden asks for the same
  // category. The retry button runs SendTypes2 as a whole and reads the selection afresh.
  const std::optional<std::string> pid = Level1Key();
  if (M_Type == AssetType::KTV) {
    std::optional<std::string> spell;
    if (Mirel_ToggleGroup* g = mirel_1ToggleGroup.Get()) {
      // The "all" toggle is recognised by identity, not by name; it and a group with nothing
      // switched on both leave spell absent.
      Mirel_Toggle* on = g->GetIsOnToggle();
      if (on && on != line_1AllToggle.Get()) spell = on->GetNode().Name();
    }
    SendSingers(spell);
    // Karaoke has no category line 2 whose answer would load the results (its line 2 is the
    // singers): they load here, on opening and for every first-level choice.
    inited = true;
    LoadFirstPage();
    return;
  }
  Weak<UI_SelectPanel> self(this);
  auto done = [self](const AssetKindList& kinds) {
    if (UI_SelectPanel* page = self.Get()) {
      page->types_.answered = true;
      page->ResetTypesLevel2(kinds);
    }
  };
  Track(
      types_,
      [this, done, pid] {
        const TaskOwnerPtr& owner = Owner();
        if (M_Type == AssetType::MOVIE) {
          Log::Debug("Start SelectPid:{}", pid.value_or(""));
          types_.handle = DataHandler_Film::GetAssetsType(owner, done, "2", pid);
        } else if (M_Type == AssetType::READ) {
          types_.handle = DataHandler_Read::GetAssetsType(owner, done, "2", pid);
        } else if (M_Type == AssetType::APP) {
          Log::Debug("Start SelectPid:{}", pid.value_or(""));
          types_.handle = DataHandler_App::GetAssetsType(owner, done, "2", pid);
        }
      },
      [this] { ShowFailure(UI_SelectPanel::kFailedText, [this] { SendTypes2(); }); });
}

void UI_SelectPanel::ResetTypesLevel2(const AssetKindList& kinds) {
  ClearLine(Line2_Buttons);
  if (Mirel_TypeButton* all = btn_All_2.Get()) all->OnFocus(true);
  c_Line2Index = -1;
  Weak<UI_SelectPanel> self(this);
  float width = 0;
  bool preselected = false;
  for (size_t i = 0; i < kinds.size(); ++i) {
    // Estimates the width before creating the button. Four-character names take 20 * 4 + 75 = 155
    // px each: ten reach 1550, the eleventh would reach 1705, so ten are shown.
    width += 20.0f * static_cast<float>(Mirel_TypeButton::Utf16Length(kinds[i]->M_Name)) + 75;
    if (width >= kLineBudget) break;  // this one and the later ones do not fit
    const int index = static_cast<int>(i);
    Mirel_TypeButton* button = AddTypeButton(root_level_2.Get(), kinds[i], [self, index] {
      if (UI_SelectPanel* page = self.Get()) page->OnLevel2Changed(index);
    });
    Line2_Buttons.emplace_back(button);
    if (!TypeTow.empty() && TypeTow == std::to_string(index)) {
      // The button is already in Line2_Buttons, where MarkLine and Level2Key look it up. The call
      // loads page 1 itself, which is why the load after the loop is skipped for a preselection
      // that was found.
      OnLevel2Changed(index);
      Log::Debug("{}", TypeTow);
      preselected = true;
    }
  }
  // A line 2 with nothing to choose from is not shown.
  if (Node* line = root_level_2.Get() ? root_level_2.Get()->Parent() : nullptr) {
    const auto& shown = LinesOf(M_Type);
    const bool used = std::find(shown.begin(), shown.end(), line->Name()) != shown.end();
    // The line may come and go between categories, so it is switched both ways, but never shown
    // for a kind that does not use it. A film category without sub-categories drops from five
    // lines to four, and the grid moves up from 520 to 424.
    if (used && line->ActiveSelf() != !Line2_Buttons.empty()) {
      line->SetActive(!Line2_Buttons.empty());
      LayoutLines();
    }
  }
  // A preselection that names no button of this line would leave the results of another
  // category on the grid: page 1 loads instead.
  if (TypeTow.empty() || !preselected) LoadFirstPage();
  // From here on the area, year and cost handlers accept changes.
  inited = true;
}

void UI_SelectPanel::OnLeve1Changed(int index) {
  Log::Debug("OnLeve1Changed:{}", index);
  // Stored before SendTypes2, which derives the parent category from it.
  c_Line1Index = index;
  MarkLine(btn_All_1.Get(), Line1_Buttons, index);
  SendTypes2();
  // Kinds other than films also announce the choice on the bus, one frame later; the message
  // carries -1 for "all".
  if (M_Type != AssetType::MOVIE && HasScene() && Services().timers) {
    Services().timers->NextFrame(Owner(), [this, index] {
      if (EventBus* bus = Bus()) MsgKey::Send(*bus, MsgKey::SelectOtherTitleType, index);
    });
  }
}

void UI_SelectPanel::OnLevel2Changed(int index) {
  Log::Debug("OnLevel2Change{}", index);
  // Stored before the load, because Level2Key builds the key from it.
  c_Line2Index = index;
  MarkLine(btn_All_2.Get(), Line2_Buttons, index);
  LoadFirstPage();
}

// ---- filters ----------------------------------------------------------------------------------

void UI_SelectPanel::OnAreaChanged(const std::string& areaName) {
  if (!inited) return;
  currentArea = areaName == "all" ? std::nullopt : std::optional<std::string>(areaName);
  LoadFirstPage();
}

void UI_SelectPanel::OnCostChanged(const std::string& cost) {
  if (!inited) return;
  currentCost = cost == "all" ? std::nullopt : std::optional<std::string>(cost);
  LoadFirstPage();
}

UI_SelectPanel::YearFilter UI_SelectPanel::ParseYear(const std::string& name) {
  // Four forms of name: "all" sets nothing, "2010-2015" gives start 2010 and end 2015, "1990ago"
  // gives only the end 1990, and "2020" gives the single year. The dash is looked for before
  // "ago".
  if (name == "all") return {};
  if (const size_t dash = name.find('-'); dash != std::string::npos)
    return {std::nullopt, name.substr(0, dash), name.substr(dash + 1)};
  if (const size_t ago = name.find("ago"); ago != std::string::npos) {
    std::string end = name;
    end.erase(ago, 3);
    return {std::nullopt, std::nullopt, end};
  }
  return {name, std::nullopt, std::nullopt};
}

void UI_SelectPanel::OnYearChanged(const std::string& year) {
  if (!inited) return;
  const YearFilter y = ParseYear(year);
  // All three values are replaced together, so going from a range to a single year leaves no old
  // start or end behind.
  currentYear = y.current;
  starYear = y.start;
  endYear = y.end;
  LoadFirstPage();
}

void UI_SelectPanel::OnClick_alphabet(const std::string& name) {
  // The initials group is bound for every kind, so an event from it, for instance during the reset
  // in Init, must not request singers on a film page. An initial narrows the singers and does not
  // reload the results.
  if (M_Type != AssetType::KTV) return;
  SendSingers(name == "all" ? std::optional<std::string>("") : std::optional<std::string>(name));
}

// ---- singers (karaoke) ------------------------------------------------------------------------

void UI_SelectPanel::SendSingers(const std::optional<std::string>& spell) {
  Weak<UI_SelectPanel> self(this);
  const std::optional<std::string> pid = Level1Key();
  // A failure here raises just a notice, unlike a failed category request, so the result tiles are
  // not replaced because of the singers line.
  Track(
      singers_,
      [this, self, spell, pid] {
        singers_.handle = DataHeader_NewKTV::SingerProtalPage(
            Owner(),
            [self](std::optional<std::vector<JsonDataDecode::Search_SingerPtr>> list) {
              if (UI_SelectPanel* page = self.Get()) {
                page->singers_.answered = true;
                page->OnReceiveDataSinger(list);
              }
            },
            spell, pid, 0);
      },
      [this] { Notice(UI_SelectPanel::kMoreFailedText); });
}

void UI_SelectPanel::OnReceiveDataSinger(const std::optional<std::vector<JsonDataDecode::Search_SingerPtr>>& list) {
  // The old chips go even when the answer holds no list, so singers of an earlier category or
  // initial do not stay on the line.
  for (NodeHandle& h : singerItems)
    if (Node* n = h.Get()) n->Destroy();
  singerItems.clear();
  const Node* model = singerItem.Get();
  Node* parent = model ? model->Parent() : nullptr;
  if (list && model && parent) {
    // As many singers as the line shows; the initials line narrows them down to the others.
    const float room = parent->Size().x;
    float used = 0;
    size_t shown = 0;
    Weak<UI_SelectPanel> self(this);
    SpriteCacheManager* images = PortalOf(*this).images;
    for (const auto& singer : *list) {
      if (!singer) continue;
      // A two-character name takes 90 + 30 * 2 = 150 px, and the 12 px gap is added after it. In a
      // room of 470 px the second chip ends at 312, the third would end at 474, so two fit. The
      // gap after the last chip does not count against the room.
      const float width = kSingerChipBase + kSingerChipPerChar * static_cast<float>(Mirel_TypeButton::Utf16Length(singer->name));
      if (used + width > room) break;
      used += width + kSingerChipGap;
      Node* node = Node::Instantiate(*model, parent);
      node->SetActive(true);
      node->SetName(singer->code);
      node->SetSizeWithCurrentAnchors(0, width);
      if (Node* name = node->FindChild("Name"))
        if (auto* text = name->GetComponent<Text>()) text->text = singer->name;
      if (Node* head = node->FindChild("Head"); head && images && !singer->posters.empty()) {
        // The picture may arrive after a newer answer has destroyed this chip; the handle then
        // yields null and the picture is dropped, where a plain pointer would dangle.
        NodeHandle target = head->Handle();
        const std::string url = singer->posters;
        images->GetSpriteFormUrl(
            url,
            [target, url](PicturePtr picture) {
              if (Node* n = target.Get(); n && picture)
                if (auto* image = n->GetComponent<Image>()) image->SetSprite(std::move(picture), url);
            },
            Owner());
      }
      if (auto* button = node->GetComponent<BasePointerHandler>()) {
        button->OnClickEvent.Add(this, [self, singer](Vec2) {
          UI_SelectPanel* page = self.Get();
          if (!page) return;
          // openSinger is a hook that may be unset; the user then gets a notice instead of a dead
          // click.
          SearchArea* area = PortalOf(*page).Area<SearchArea>();
          if (area && area->openSinger) area->openSinger(page->Owner(), singer);
          else page->Notice("歌手页暂未开放");
        });
      }
      singerItems.push_back(node->Handle());
      ++shown;
    }
    if (shown < list->size())
      Log::Debug("筛选页: {} of {} singers shown; the initials line narrows them down", shown, list->size());
  }
  if (HasScene() && Services().timers) {
    // Runs after every answer, even an empty one, because the old chips are gone in either case
    // and the focus rows have to be taken again.
    Services().timers->NextFrame(Owner(), [this] {
      ApplyPageFocus(GetNode().GetComponent<Touch_Full>(), true);
    });
  }
}

}  // namespace mirel
