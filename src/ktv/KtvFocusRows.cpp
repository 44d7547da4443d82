/*
 * Builds the focus layouts of three karaoke list pages by looking up nodes on the page and cutting
 * the controls under them into rows. The three builders share no state and read the page as it
 * stands at the call. CutUnder turns a missing list node into no rows.
 */
#include "ktv/KtvFocusRows.h"

#include "core/StrPath.h"

namespace mirel {

namespace {

FocusRows CutUnder(const Node* node, int columnCount) {
  if (!node) return {};
  return CutIntoRows(ControlsUnder(*node, Inactive::Exclude), columnCount);
}

}  // namespace

FullLayout FullKTVRecordRows(const Node& page, int columnCount) {
  FullLayout out;
  FocusRow row0;
  if (const Node* tabs = page.FindChild(StrPath::userRecordTitlePath)) row0 = ControlsUnder(*tabs, Inactive::Include);
  for (std::string_view path : {"SongList/PlayAll", "SongList/DelAll"})
    if (const Node* n = page.FindChild(path)) {
      // Only the first control found for each button joins the title row, however many its node
      // yields.
      FocusRow own = ControlsOf(*n, Inactive::Include);
      if (!own.empty()) row0.push_back(own.front());
    }
  AppendRow(out.rows, std::move(row0));
  out.contentLine = 1;
  AppendRows(out.rows, CutUnder(page.FindChild("SongList/SongItems"), columnCount));
  return out;
}

FullLayout FullSearchKTVRows(const Node& page, int columnCount) {
  FullLayout out;
  AppendRows(out.rows, CutIntoRows(ControlsUnder(page, Inactive::Exclude), columnCount));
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
  AppendRows(out.rows, CutUnder(page.FindChild("SongList"), columnCount));
  // Row 1 must exist before the focus may point at {1, 0}; otherwise the layout keeps its default
  // focus.
  if (out.rows.size() > 1) {
    out.focus = FullFocus::EnterAt;
    out.at = {1, 0};
  }
  return out;
}

}  // namespace mirel
