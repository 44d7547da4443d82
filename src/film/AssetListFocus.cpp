/*
 * Turns a category page's scene nodes into the rows of its TouchMove, once per load-finished event
 * heard while enabled. The event handler Build starts the coroutine Run, which has
 * AssetListFocusRows scan the page, repeats the scan while a content line is unfinished, then
 * hands over one complete layout. The manager's pos carries the focus position across the rebuild,
 * so it is settled before the layout reads it.
 */
#include "film/AssetListFocus.h"

#include <algorithm>

#include "core/MsgKey.h"
#include "film/IContentLine.h"
#include "focus/TouchBase.h"
#include "platform/bus/EventBus.h"
#include "platform/log/Log.h"

namespace mirel {

namespace {

// The first IContentLine component decides; a child with none is not waited for, however empty it
// is.
bool IsWaitingLine(const Node& child) {
  for (int i = 0; i < child.ComponentCount(); ++i)
    if (auto* line = dynamic_cast<const IContentLine*>(child.Component(i))) return !line->ItemsMade();
  return false;
}

}  // namespace

AssetListRows AssetListFocusRows(Node& page) {
  AssetListRows out;
  for (int index = 0; index < page.ChildCount(); ++index) {
    Node* child = page.Child(index);
    if (!child) continue;
    FocusRow typeRow;
    if (child->Name() == "TuiJianWei") {
      // This reorders the scene itself and must precede ControlsOf, which then collects the
      // controls in the new order. Repeated scans leave the tile first.
      if (Node* phone = child->FindChild("PhButton")) phone->SetAsFirstSibling();
    }
    FocusRow controls = ControlsOf(*child, Inactive::Exclude);
    if (child->Name() == "TuiJianWei") {
      auto typeName = std::find_if(controls.begin(), controls.end(), [](const Ref<BasePointerHandler>& c) {
        return c && c->GetNode().Name() == "TypeName";
      });
      if (typeName != controls.end()) {
        typeRow.push_back(*typeName);
        // Taken out before the count below, so a block of TypeName plus six others gives rows of
        // 1, 3 and 3.
        controls.erase(typeName);
      }
    }
    // Only a child without controls can hold up the scan. Rows of earlier children stay in the
    // result, so callers must check waiting before using them.
    if (controls.empty() && typeRow.empty() && IsWaitingLine(*child)) {
      out.waiting = index;
      return out;
    }
    if (!typeRow.empty()) out.rows.push_back(std::move(typeRow));

    FocusRows rows;
    if (controls.size() == 6)
      rows = CutIntoRows(controls, child->Name() == "Type_tow" || child->Name() == "HotSingers" ? 6 : 3);
    else if (controls.size() == 8)
      rows = CutIntoRows(controls, 4);
    else
      rows = CutIntoRows(controls, 0);
    for (FocusRow& row : rows) out.rows.push_back(std::move(row));
  }
  return out;
}

std::string AssetListJumpsName(AssetType kind, const std::string& focusJumps) {
  if (focusJumps != "kind") return focusJumps;
  if (kind == AssetType::MOVIE) return "Movie";
  if (kind == AssetType::KTV) return "KTV";
  return "Other";
}

void AssetListFocus::Awake() {
  if (!touchMove) touchMove = Ref<TouchMove>(GetNode().GetComponent<TouchMove>());
}

void AssetListFocus::OnEnable() {
  if (!IsFocusMode()) return;
  EventBus* bus = Services().bus;
  if (!bus) return;
  MsgKey::Listen(*bus, MsgKey::AssetsLoadSucceed, this, [this](AssetType t) { Build(t); });
}

void AssetListFocus::OnDisable() {
  if (EventBus* bus = Services().bus) bus->RemoveAllListeners(this);
}

void AssetListFocus::Build(AssetType mType) {
  Log::Debug("推荐界面 接收到类型>>{}", AssetTypeName(mType));
  TimerService* timers = Services().timers;
  if (!timers) {
    Log::Error("AssetListFocus on {}: no timer service, the recommendation page is not built", GetNode().Path());
    return;
  }
  // Stopping the old run first keeps a waiting build from later setting a layout for the previous
  // type.
  build_.Stop();
  build_ = timers->Start(Owner(), Run(mType));
}

Routine AssetListFocus::Run(AssetType mType) {
  TouchMove* touch = touchMove.Get();
  if (!touch) {
    Log::Error("AssetListFocus on {}: no TouchMove to build for", GetNode().Path());
    co_return;
  }
  kind = mType;
  touch->ClearRows();
  if (mType == AssetType::KTV) touch->pos = {1, 0};

  AssetListRows rows = AssetListFocusRows(touch->GetNode());
  while (rows.waiting >= 0) {
    co_await WaitSeconds(0.05f);
    Log::Debug("等待资源索引>{}", rows.waiting);
    // The manager may have been destroyed during the wait, so it is fetched again. The scan
    // restarts from the first child, as earlier blocks may have changed too.
    touch = touchMove.Get();
    if (!touch) co_return;
    rows = AssetListFocusRows(touch->GetNode());
  }

  const std::string jumps = AssetListJumpsName(mType, focusJumps);
  FocusLayout layout;
  if (std::optional<std::vector<PosHelper>> table = NamedJumpTable(jumps)) {
    layout.jumps = std::move(*table);
  } else {
    Log::Error("AssetListFocus on {}: no jump table \"{}\"", GetNode().Path(), jumps);
  }
  layout.rows = std::move(rows.rows);
  layout.start = touch->pos;
  layout.origin = touch->pos;
  if (!layout.rows.empty()) {
    const FocusRow& row0 = layout.rows.front();
    // The first control that is on wins: if that is the third, origin becomes (0,2). With none on,
    // origin stays at pos.
    for (size_t c = 0; c < row0.size(); ++c)
      if (row0[c] && row0[c]->isOn) {
        layout.origin = {0, static_cast<int>(c)};
        break;
      }
  }
  layout.originOnZero = mType != AssetType::KTV;
  touch->SetLayout(layout);
}

}  // namespace mirel
