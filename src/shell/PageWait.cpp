#include "shell/PageWait.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "controls/Mirel_Button.h"
#include "focus/FocusLayout.h"
#include "focus/TouchBase.h"
#include "platform/log/Log.h"
#include "platform/scene/LayoutLoader.h"
#include "platform/scene/Node.h"
#include "shell/UI_LoadPanel.h"

namespace mirel {
namespace {

// The spinner a page without one gets: eight dots on a ring, fading round it, turning in the
// page's middle. Drawn in plain colours, so it needs no picture.
std::string SpinnerLayout() {
  std::string dots;
  for (int i = 0; i < 8; ++i) {
    const double a = i * 3.14159265358979 / 4;
    const int alpha = 255 - i * 26;
    dots += fmt::format(
        R"({}{{"name": "Dot{}", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
            "anchoredPosition": [{:.1f}, {:.1f}], "sizeDelta": [18, 18],
            "components": [{{"type": "Image", "color": "#9FEFFF{:02X}", "raycastTarget": false}}]}})",
        i ? "," : "", i, 40 * std::sin(a), 40 * std::cos(a), alpha);
  }
  return fmt::format(
      R"({{"root": {{"name": "Waiting", "active": false, "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
          "pivot": [0.5, 0.5], "sizeDelta": [110, 110],
          "components": [{{"type": "UI_LoadPanel"}}], "children": [{}]}}}})",
      dots);
}

// The failure line a page without one gets: a dark band in the page's middle with the line, the
// way back and the retry button.
std::string FailureLayout(bool withBand) {
  // References start at the layout's root: the band, or the button alone. In the band the button
  // sits at its foot; added to a page's own line it hangs just below the line.
  const std::string frame = withBand ? "Retry/Active" : "Active";
  const std::string retry = fmt::format(
      R"({{"name": "Retry", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, {}],
          "anchoredPosition": [0, {}], "sizeDelta": [240, 72],
          "components": [{{"type": "Image", "color": "#23344EF2"}},
                         {{"type": "Mirel_Button", "m_Image": "{}", "AutoOnTop": false, "AutoScale": false}}],
          "children": [
            {{"name": "Active", "active": false, "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0],
              "components": [{{"type": "Image", "color": "#1F7FA8FF", "raycastTarget": false}}],
              "children": [
                {{"name": "Frame", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [10, 10],
                  "components": [{{"type": "Image", "color": "#9FEFFF55", "raycastTarget": false}}]}}]}},
            {{"name": "Label", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0],
              "components": [{{"type": "Text", "text": "{}", "fontSize": 32, "color": "#EEF4FFFF",
                               "alignment": "MiddleCenter", "fontStyle": "Bold"}}]}}]}})",
      withBand ? 0 : 1, withBand ? 24 : -12, frame, PageWait::kRetryLabel);
  if (!withBand) return fmt::format(R"({{"root": {}}})", retry);
  return fmt::format(
      R"({{"root": {{"name": "Failure", "active": false, "anchorMin": [0.5, 0.45], "anchorMax": [0.5, 0.45],
          "pivot": [0.5, 0.5], "sizeDelta": [900, 260],
          "components": [{{"type": "Image", "color": "#121A28FC", "raycastTarget": false}}],
          "children": [
            {{"name": "Text", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
              "anchoredPosition": [0, -20], "sizeDelta": [-60, 64],
              "components": [{{"type": "Text", "text": "{}", "fontSize": 40, "color": "#EEF4FFFF",
                               "alignment": "MiddleCenter", "fontStyle": "Bold"}}]}},
            {{"name": "Hint", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
              "anchoredPosition": [0, -90], "sizeDelta": [-60, 44],
              "components": [{{"type": "Text", "text": "{}", "fontSize": 30, "color": "#9FB3C8FF",
                               "alignment": "MiddleCenter"}}]}},
            {}]}}}})",
      PageWait::kFailureText, PageWait::kWayBack, retry);
}

Node* Build(const std::string& json, const char* what, Node* parent) {
  BehaviourRegistry::Register<UI_LoadPanel>();
  BehaviourRegistry::Register<Mirel_Button>();
  LayoutResult built = LoadLayoutFromString(json, what, parent);
  if (!built) {
    Log::Error("{}", built.error.Text());
    return nullptr;
  }
  return built.root;
}

}  // namespace

// ---- waiting --------------------------------------------------------------------------------------

void PageWait::Begin(ReplyObserver request, std::function<void()> retry) {
  HideFailure();
  if (!waiting_) requests_.clear();
  waiting_ = true;
  if (request.Pending()) requests_.push_back(std::move(request));
  pendingRetry_ = std::move(retry);
  ShowSpinner(true);
}

void PageWait::End() {
  waiting_ = false;
  requests_.clear();
  pendingRetry_ = nullptr;
  ShowSpinner(false);
  HideFailure();
}

void PageWait::Update(float) {
  KeepFocus();
  if (!waiting_ || requests_.empty()) return;
  if (std::any_of(requests_.begin(), requests_.end(), [](const ReplyObserver& r) { return r.Pending(); })) return;
  // Every request it watched is over and the page ended nothing: none was answered.
  Log::Warn("{}: a request ended without an answer", root ? root->Path() : GetNode().Path());
  Fail("", std::move(pendingRetry_));
}

// ---- failing --------------------------------------------------------------------------------------

void PageWait::Fail(const std::string& text, std::function<void()> retry) {
  waiting_ = false;
  requests_.clear();
  pendingRetry_ = nullptr;
  ShowSpinner(false);
  Node* line = FailureNode();
  if (!line) return;
  if (Text* t = failureText.Get()) t->text = text.empty() ? kFailureText : text;
  retry_ = std::move(retry);
  BasePointerHandler* control = RetryControl();
  if (control) control->GetNode().SetActive(static_cast<bool>(retry_));
  line->SetActive(true);
  line->SetAsLastSibling();
  if (retry_) TakeFocus();
  else GiveFocusBack();
}

void PageWait::HideFailure() {
  GiveFocusBack();
  retry_ = nullptr;
  if (Node* line = failureLine.Get()) line->SetActive(false);
}

void PageWait::Retry() {
  if (!retry_ || !FailureShown()) return;
  auto again = retry_;
  HideFailure();
  again();
}

// ---- the retry's hold on the highlight --------------------------------------------------------------

namespace {

// True when the manager's rows are the retry control alone.
bool HoldsOnly(const FocusRows& rows, const BasePointerHandler* control) {
  return rows.size() == 1 && rows[0].size() == 1 && rows[0][0].Get() == control;
}

// Rows the page rebuilt while the line showed keep the focus where the wearer left it when that
// place is still a control there (a focus the rebuild moved elsewhere would light a second one
// when the next load enters its own start).
template <class State>
void KeepLeftPlace(State& state, std::optional<FocusPos> left) {
  if (left && ControlAt(state.rows, *left)) state.pos = *left;
}

FocusLayout RetryLayout(BasePointerHandler& control) {
  FocusLayout layout;
  layout.rows = {FocusRow{Ref<BasePointerHandler>(&control)}};
  return layout;
}

}  // namespace

// The page's focus manager keeps the retry as its only row; what it had is kept to give back.
void PageWait::TakeFocus() {
  BasePointerHandler* control = RetryControl();
  Node* page = root ? root.Get() : NodePtr();
  if (!takesFocus || !control || !page || !IsFocusMode() || saved_.index() != 0) return;
  if (auto* grid = page->GetComponentInChildren<TouchMove>(Inactive::Include)) {
    grid_ = Weak<TouchMove>(grid);
    saved_ = grid->SaveState();
    left_ = grid->pos;
    grid->SetLayout(RetryLayout(*control));
  } else if (auto* panel = page->GetComponentInChildren<Touch_Full>(Inactive::Include)) {
    list_ = Weak<Touch_Full>(panel);
    saved_ = panel->SaveState();
    left_ = panel->pos;
    panel->SetLayout(RetryLayout(*control));
  }
}

// Once a frame while the retry holds the highlight: rows the page built meanwhile (a finished
// load it announced) are the ones to give back, and the retry takes the highlight again.
void PageWait::KeepFocus() {
  BasePointerHandler* control = retryButton.Get();
  if (saved_.index() == 0 || !control) return;
  if (TouchMove* grid = grid_.Get(); grid && !grid->IsDestroyed()) {
    if (HoldsOnly(grid->mirel_Button, control) || !grid->isInitSucceed) return;
    TouchMove::FocusState rebuilt = grid->SaveState();
    KeepLeftPlace(rebuilt, left_);
    saved_ = std::move(rebuilt);
    grid->SetLayout(RetryLayout(*control));
  } else if (Touch_Full* panel = list_.Get(); panel && !panel->IsDestroyed()) {
    if (HoldsOnly(panel->mirel_Button, control) || !panel->isInitSucceed) return;
    Touch_Full::FocusState rebuilt = panel->SaveState();
    KeepLeftPlace(rebuilt, left_);
    saved_ = std::move(rebuilt);
    panel->SetLayout(RetryLayout(*control));
  }
}

void PageWait::GiveFocusBack() {
  BasePointerHandler* control = retryButton.Get();
  if (auto* grid_state = std::get_if<TouchMove::FocusState>(&saved_)) {
    TouchMove* grid = grid_.Get();
    if (grid && !grid->IsDestroyed() && HoldsOnly(grid->mirel_Button, control)) grid->RestoreState(*grid_state);
  } else if (auto* state = std::get_if<Touch_Full::FocusState>(&saved_)) {
    Touch_Full* panel = list_.Get();
    if (panel && !panel->IsDestroyed() && HoldsOnly(panel->mirel_Button, control)) panel->RestoreState(*state);
  }
  saved_ = std::monostate{};
  left_.reset();
  grid_ = Weak<TouchMove>();
  list_ = Weak<Touch_Full>();
}

// ---- the parts ------------------------------------------------------------------------------------

bool PageWait::SpinnerShown() const {
  const Node* n = spinner.Get();
  return n && n->ActiveSelf();
}

bool PageWait::FailureShown() const {
  const Node* n = failureLine.Get();
  return n && n->ActiveSelf();
}

std::string PageWait::FailureLine() const {
  const Text* t = failureText.Get();
  return FailureShown() && t ? t->text : std::string();
}

void PageWait::ShowSpinner(bool shown) {
  if (!spinner) FindSpinner(shown);  // hiding builds nothing
  Node* n = spinner.Get();
  if (!n || n->ActiveSelf() == shown) return;
  n->SetActive(shown);
  if (shown) n->SetAsLastSibling();
}

Node* PageWait::SpinnerNode() {
  if (!spinner) FindSpinner(true);
  return spinner.Get();
}

Node* PageWait::FailureNode() {
  if (!failureLine) BuildFailureLine();
  return failureLine.Get();
}

BasePointerHandler* PageWait::RetryControl() {
  Node* line = FailureNode();
  if (!line) return nullptr;
  if (!retryButton) retryButton = Ref<BasePointerHandler>(line->GetComponentInChildren<BasePointerHandler>(Inactive::Include));
  if (!retryButton) {
    if (Node* built = Build(FailureLayout(false), "the retry button", line))
      retryButton = Ref<BasePointerHandler>(built->GetComponent<BasePointerHandler>());
  }
  BindRetry();
  return retryButton.Get();
}

void PageWait::FindSpinner(bool build) {
  Node* page = root ? root.Get() : NodePtr();
  if (!page) return;
  if (auto* found = page->GetComponentInChildren<UI_LoadPanel>(Inactive::Include)) {
    spinner = NodeRef(&found->GetNode());
    return;
  }
  if (!build) return;
  if (Node* built = Build(SpinnerLayout(), "the page's spinner", page)) spinner = NodeRef(built);
}

void PageWait::BuildFailureLine() {
  Node* page = root ? root.Get() : NodePtr();
  if (!page || builtLine_) return;
  builtLine_ = true;
  Node* built = Build(FailureLayout(true), "the page's failure line", page);
  if (!built) return;
  failureLine = NodeRef(built);
  if (Node* text = built->FindChild("Text")) failureText = Ref<Text>(text->GetComponent<Text>());
  if (Node* retry = built->FindChild("Retry")) retryButton = Ref<BasePointerHandler>(retry->GetComponent<BasePointerHandler>());
}

void PageWait::BindRetry() {
  BasePointerHandler* control = retryButton.Get();
  if (!control || boundRetry_.Get() == control) return;
  boundRetry_ = Weak<BasePointerHandler>(control);
  Weak<PageWait> self(this);
  control->OnClickEvent.Add(this, [self](Vec2) {
    if (PageWait* wait = self.Get()) wait->Retry();
  });
}

void PageWait::OnDestroy() {
  GiveFocusBack();
  if (BasePointerHandler* control = boundRetry_.Get()) control->OnClickEvent.Remove(this);
}

}  // namespace mirel
