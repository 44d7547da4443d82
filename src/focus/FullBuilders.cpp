/*
 * Turns a page's node tree into focus rows by one pattern: find a node by path, name or child
 * index, collect its controls in tree order, cut or split them, and append the rows that hold
 * something. Empty rows are dropped on the way in, so a part of the page that gives no controls
 * shifts the later rows up. The builders keep no state and enter nothing themselves; the focus
 * rule and position travel in the returned layout for the manager to apply. One of them also
 * reorders nodes before reading them.
 */
#include "focus/FullBuilders.h"

#include <deque>
#include <string>

#include "core/StrPath.h"
#include "platform/log/Log.h"
#include "platform/scene/Node.h"

namespace mirel {

namespace {

const Node* Find(const Node& page, std::string_view path) {
  const Node* node = page.FindChild(path);
  if (!node) Log::Debug("Touch_Full on {}: no child \"{}\"", page.Path(), path);
  return node;
}

void Append(FocusRows& rows, FocusRows more) {
  for (FocusRow& row : more)
    if (!row.empty()) rows.push_back(std::move(row));
}

void AppendRow(FocusRows& rows, FocusRow row) {
  if (!row.empty()) rows.push_back(std::move(row));
}

// One row per control.
FocusRows RowPerControl(const FocusRow& controls) {
  FocusRows rows;
  for (const auto& c : controls) rows.push_back({c});
  return rows;
}

// The controls under `node`'s children, all of them, cut; or one row of them when columnCount < 1.
FocusRows CutUnder(const Node* node, Inactive inactive, int columnCount) {
  // A null node gives no rows, so callers can pass a lookup's result straight in.
  if (!node) return {};
  return CutIntoRows(ControlsUnder(*node, inactive), columnCount);
}

}  // namespace

FocusRow NamedControls(const Node& node, std::string_view name) {
  std::deque<const Node*> queue{&node};
  while (!queue.empty()) {
    const Node* at = queue.front();
    queue.pop_front();
    // A match without controls does not end the search: its children are queued like those of
    // other nodes, and a later node of the same name can still win.
    if (at->Name() == name) {
      FocusRow row = ControlsOf(*at, Inactive::Include);
      // Only the first control is taken, even when the node holds several, so a named button fills
      // one column.
      if (!row.empty()) return FocusRow{row.front()};
    }
    for (int i = 0; i < at->ChildCount(); ++i) queue.push_back(at->Child(i));
  }
  return {};
}

FullLayout FullGenericRows(const Node& page, std::string_view titlePath, std::string_view contentPath, TitleRows titles,
                           int columnCount) {
  // One empty path replaces both, so a custom title path passed with an empty content path is not
  // used.
  if (titlePath.empty() || contentPath.empty()) {
    titlePath = StrPath::defchildTitlePath;
    contentPath = StrPath::defchildContentPath;
  }
  FullLayout out;
  out.focus = FullFocus::KeepOrReset;
  const Node* title = Find(page, titlePath);
  if (titles == TitleRows::OneRow) {
    if (title) AppendRow(out.rows, ControlsUnder(*title, Inactive::Include));
    // The title row counts even when empty: the content starts at row 1 of the page's design.
    out.contentLine = 1;
    if (out.rows.empty()) out.contentLine = 0;
  } else if (title) {
    for (int i = 0; i < title->ChildCount(); ++i) {
      const Node* child = title->Child(i);
      if (!child->ActiveInHierarchy()) continue;
      AppendRow(out.rows, ControlsOf(*child, Inactive::Include));
    }
    // Counts the rows really added: of four children with one hidden and one without controls, two
    // rows remain and the content starts at row 2.
    out.contentLine = static_cast<int>(out.rows.size());
    Log::Debug("Title:{}", out.contentLine);
  }
  if (const Node* content = Find(page, contentPath)) {
    FocusRow controls = ControlsUnder(*content, Inactive::Exclude);
    FocusRows rows = CutIntoRows(controls, columnCount);
    Log::Debug("{} {}", controls.size(), rows.size());
    Append(out.rows, std::move(rows));
  }
  return out;
}

FullLayout FullKTVRecordRows(const Node& page, int columnCount) {
  FullLayout out;
  FocusRow row0;
  if (const Node* tabs = Find(page, StrPath::userRecordTitlePath)) row0 = ControlsUnder(*tabs, Inactive::Include);
  for (std::string_view path : {"SongList/PlayAll", "SongList/DelAll"})
    if (const Node* n = Find(page, path)) {
      // Each button adds at most one control, behind the tabs in the same row: after five tab
      // controls they take columns 5 and 6.
      FocusRow own = ControlsOf(*n, Inactive::Include);
      if (!own.empty()) row0.push_back(own.front());
    }
  AppendRow(out.rows, std::move(row0));
  out.contentLine = 1;
  Append(out.rows, CutUnder(Find(page, "SongList/SongItems"), Inactive::Exclude, columnCount));
  return out;
}

FullLayout FullUserPanelRows(const Node& page) {
  FullLayout out;
  AppendRow(out.rows, ControlsOf(page, Inactive::Exclude));
  out.focus = FullFocus::EnterAt;
  return out;
}

FullLayout FullAppContentRows(const Node& page) {
  FullLayout out;
  if (const Node* contents = Find(page, "Contents")) {
    FocusRow all = ControlsUnder(*contents, Inactive::Exclude);
    // The check guards the begin() + 1 below; a single control leaves an empty second range, which
    // AppendRow drops.
    if (!all.empty()) {
      out.rows.push_back({all.front()});
      AppendRow(out.rows, FocusRow(all.begin() + 1, all.end()));
    }
  }
  return out;
}

FullLayout FullAppEnlargeRows(const Node& page) {
  FullLayout out;
  AppendRow(out.rows, NamedControls(page, "Complete"));
  FocusRow arrows = NamedControls(page, "Left_Btn");
  FocusRow right = NamedControls(page, "Right_Btn");
  arrows.insert(arrows.end(), right.begin(), right.end());
  AppendRow(out.rows, std::move(arrows));
  out.focus = FullFocus::EnterAt;
  // With all three buttons present this is the control of Right_Btn.
  out.at = {1, 1};
  return out;
}

FullLayout FullSpecialEntryRows(const Node& page) {
  FullLayout out;
  FocusRow all = ControlsUnder(page, Inactive::Include);
  Log::Debug("专题入口!{}", all.size());
  // Resizing before the cut limits the result to two rows: eight controls become 3 and 3, four
  // become 3 and 1.
  if (all.size() > 6) all.resize(6);
  Append(out.rows, CutIntoRows(all, 3));
  return out;
}

FullLayout FullSpecialDetailsRows(const Node& page) {
  Log::Debug("专题入口-详情");
  FullLayout out;
  if (const Node* items = Find(page, "Panel/ContentPanel/itemRoot"))
    AppendRow(out.rows, ControlsUnder(*items, Inactive::Exclude));
  return out;
}

FullLayout FullReadListRows(const Node& page, int columnCount) {
  FullLayout out;
  out.focus = FullFocus::EnterAt;
  const Node* first = page.Child(0);
  if (!first) return out;
  for (int i = 0; i < first->ChildCount(); ++i) {
    FocusRow controls = ControlsOf(*first->Child(i), Inactive::Include);
    // With a column count of 3, a child of four controls gives rows of 3 and 1, while a child of
    // two gives two rows of one. A column count below 1 also takes the row-per-control branch,
    // where CutIntoRows would have made a single row.
    if (columnCount >= 1 && static_cast<int>(controls.size()) >= columnCount)
      Append(out.rows, CutIntoRows(controls, columnCount));
    else
      Append(out.rows, RowPerControl(controls));
  }
  return out;
}

FullLayout FullTVListIndexRows(const Node& page) {
  FullLayout out;
  if (const Node* first = page.Child(0))
    for (int i = 0; i < first->ChildCount(); ++i) AppendRow(out.rows, ControlsOf(*first->Child(i), Inactive::Include));
  return out;
}

FullLayout FullScoreRows(const Node& page) {
  // Takes the index rows as they are and changes only where the focus goes: the second control of
  // the second filled row.
  FullLayout out = FullTVListIndexRows(page);
  out.focus = FullFocus::EnterAt;
  out.at = {1, 1};
  return out;
}

FullLayout FullReadSectionRows(const Node& page, int columnCount) {
  FullLayout out;
  out.focus = FullFocus::Keep;
  const Node* first = page.Child(0);
  if (!first) return out;
  if (const Node* sections = first->Child(0)) {
    FocusRow controls = ControlsOf(*sections, Inactive::Exclude);
    // Too few sections give no rows here, not a row each as in FullReadListRows; the pager rows
    // then start at row 0.
    if (columnCount >= 1 && static_cast<int>(controls.size()) >= columnCount)
      Append(out.rows, CutIntoRows(controls, columnCount));
  }
  if (const Node* pager = first->Child(1)) Append(out.rows, RowPerControl(ControlsUnder(*pager, Inactive::Include)));
  return out;
}

FullLayout FullSearchInputRows(const Node& page, int columnCount) {
  FullLayout out;
  for (int i = 0; i < page.ChildCount(); ++i) {
    FocusRow controls = ControlsOf(*page.Child(i), Inactive::Exclude);
    // Strictly more than the column count is needed to cut; an equal number makes one row either
    // way. Ten columns turn 26 controls into rows of 10, 10 and 6.
    if (columnCount >= 1 && static_cast<int>(controls.size()) > columnCount)
      Append(out.rows, CutIntoRows(controls, columnCount));
    else
      AppendRow(out.rows, std::move(controls));
  }
  Log::Debug("Search_InputPanel");
  out.focus = FullFocus::NotEntered;
  out.at = {1, 0};
  out.initialised = false;
  return out;
}

FullLayout FullSearchSameRows(const Node& page, int columnCount) {
  FullLayout out;
  if (const Node* first = page.Child(0)) Append(out.rows, CutIntoRows(ControlsUnder(*first, Inactive::Exclude), columnCount));
  Log::Debug("Search_SamePanel");
  out.focus = FullFocus::Keep;
  out.initialised = false;
  return out;
}

FullLayout FullSearchContentRows(const Node& page, int columnCount) {
  FullLayout out;
  if (const Node* panel = Find(page, "Panel")) {
    if (const Node* tabs = panel->Child(0))
      for (int i = 0; i < tabs->ChildCount(); ++i) AppendRow(out.rows, ControlsOf(*tabs->Child(i), Inactive::Exclude));
    Append(out.rows, CutUnder(panel->Child(1), Inactive::Exclude, columnCount));
  }
  Log::Debug("Search_Content");
  out.focus = FullFocus::Keep;
  out.initialised = false;
  return out;
}

FullLayout FullSearchKTVRows(const Node& page, int columnCount) {
  FullLayout out;
  Append(out.rows, CutIntoRows(ControlsUnder(page, Inactive::Exclude), columnCount));
  out.focus = FullFocus::Keep;
  out.initialised = false;
  return out;
}

FullLayout FullSingerRows(const Node& page, int columnCount) {
  FullLayout out;
  FocusRow top = NamedControls(page, "PlayAll");
  FocusRow order = NamedControls(page, "OrderList");
  top.insert(top.end(), order.begin(), order.end());
  AppendRow(out.rows, std::move(top));
  Append(out.rows, CutUnder(Find(page, "SongList"), Inactive::Exclude, columnCount));
  // More than one row guarantees that (1,0) exists. Otherwise the focus rule keeps its default
  // EnterPos and the manager's own position is used.
  if (out.rows.size() > 1) {
    out.focus = FullFocus::EnterAt;
    out.at = {1, 0};
  }
  return out;
}

FullLayout FullReadRecommendRows(Node& page) {
  Log::Debug("加载阅读!");
  FullLayout out;
  for (int i = 0; i < page.ChildCount(); ++i) {
    Node* child = page.Child(i);
    FocusRow controls;
    if (child->Name() == "TuiJianWei") {
      // Must run before ControlsOf: the rows follow tree order, so this move decides which control
      // comes first and gets the row of its own.
      if (Node* typeName = child->FindChild("TypeName")) typeName->SetAsFirstSibling();
      controls = ControlsOf(*child, Inactive::Exclude);
      if (!controls.empty()) {
        // Five controls become a row of 1 and a row of 4; with a single control the rest is empty
        // and adds no row.
        out.rows.push_back({controls.front()});
        controls.erase(controls.begin());
      }
    } else {
      controls = ControlsOf(*child, Inactive::Exclude);
    }
    AppendRow(out.rows, std::move(controls));
  }
  return out;
}

}  // namespace mirel
