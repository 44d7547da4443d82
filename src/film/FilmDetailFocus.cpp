/*
 * Builds the focus of the detail pages and the rows of their pickers and score dialog. DetailFocus
 * replaces the layout's own jumps with a rule that looks moves up in a table for the page's kind.
 * The row builders read the first child of a node, one line per child, and return no rows when
 * there is none.
 */
#include "film/FilmDetailFocus.h"

#include <memory>

namespace mirel {

namespace {

DirPos Go(PosDir dir, int row, int column) { return DirPos{dir, row, column}; }
DirPos Go(PosDir dir, FocusPos to) { return DirPos{dir, to.row, to.column}; }

}  // namespace

std::vector<PosHelper> AssetDetailsMoviePosHelpers(int rowLength) {
  using enum PosDir;
  // A row of 6 titles gives (0,5), so going up lands on the last title.
  const FocusPos lastOfRow0{0, rowLength - 1};
  return {
      {{1, 0}, {Go(Left, 2, 0), Go(Right, 1, 0), Go(Up, lastOfRow0), Go(Down, 3, 1)}},
      {{2, 0}, {Go(Left, 2, 0), Go(Right, 1, 0), Go(Up, lastOfRow0), Go(Down, 3, 1)}},
      {{3, 1}, {Go(Right, 1, 0)}},
  };
}

std::vector<PosHelper> AssetDetailsReadPosHelpers(int rowLength) {
  return {{{2, 0}, {Go(PosDir::Up, 0, rowLength - 1), Go(PosDir::Left, 1, 1)}}};
}

JumpRule DetailJumpRule(AssetType kind) {
  // Shared, so that copies of the rule use one table and the lambda can fill it although its
  // captures are const.
  auto table = std::make_shared<std::vector<PosHelper>>();
  return [kind, table](const FocusRows& rows, FocusPos focused, FocusPos at) -> std::optional<PosHelper> {
    if (table->empty()) {
      // Measured once: later calls keep this length even if another row is focused by then.
      const int length = RowLength(rows, focused.row);
      *table = kind == AssetType::MOVIE ? AssetDetailsMoviePosHelpers(length) : AssetDetailsReadPosHelpers(length);
    }
    if (const PosHelper* entry = FindPosHelper(*table, at)) return *entry;
    return std::nullopt;
  };
}

std::optional<FocusLayout> DetailFocus(FocusLayout rows, AssetType kind) {
  if (kind != AssetType::MOVIE && kind != AssetType::READ) return std::nullopt;
  rows.jumps.clear();
  rows.jumpRule = DetailJumpRule(kind);
  // With three rows the start is (2,0); without rows the layout's start stays.
  if (kind == AssetType::READ && !rows.rows.empty()) rows.start = {static_cast<int>(rows.rows.size()) - 1, 0};
  return rows;
}

FullLayout EpisodeNameRows(const Node& list, int columnCount) {
  FullLayout out;
  out.focus = FullFocus::EnterAt;
  const Node* first = list.Child(0);
  if (!first) return out;
  for (int i = 0; i < first->ChildCount(); ++i) {
    FocusRow controls = ControlsOf(*first->Child(i), Inactive::Include);
    if (controls.empty()) continue;
    // With columnCount 4, a line of 10 controls is cut into rows of 4, 4 and 2, while a line of 3
    // becomes three rows of one. A columnCount below 1 also gives one control per row.
    if (columnCount >= 1 && static_cast<int>(controls.size()) >= columnCount) {
      for (FocusRow& row : CutIntoRows(controls, columnCount)) out.rows.push_back(std::move(row));
    } else {
      for (const auto& c : controls) out.rows.push_back({c});
    }
  }
  return out;
}

FullLayout EpisodeIndexRows(const Node& list) {
  FullLayout out;
  if (const Node* first = list.Child(0))
    for (int i = 0; i < first->ChildCount(); ++i) {
      FocusRow row = ControlsOf(*first->Child(i), Inactive::Include);
      if (!row.empty()) out.rows.push_back(std::move(row));
    }
  return out;
}

FullLayout ScoreRows(const Node& dialog) {
  FullLayout out = EpisodeIndexRows(dialog);
  out.focus = FullFocus::EnterAt;
  // Counts from 0 over the lines that have controls: the second such line, second control.
  out.at = {1, 1};
  return out;
}

}  // namespace mirel
