/*
 * Fills a history tile from a watch record and decides where its click goes. InitWithProcess
 * stores the record in M_Data, which a later click hands on, and the flag set by VisionDeleteState
 * picks the route. The title, progress and overlay elements may each be absent and are then
 * skipped.
 */
#include "controls/Mirel_RecordItem.h"

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "core/CallBackMgr.h"
#include "core/ProjectConfig.h"
#include "platform/log/Log.h"

namespace mirel {

namespace {

// The fraction in `text`, or nothing when it is not a whole finite number.
std::optional<double> ParseFraction(const std::string& text) {
  if (text.empty()) return std::nullopt;
  const char* begin = text.c_str();
  char* end = nullptr;
  double value = std::strtod(begin, &end);
  while (end && (*end == ' ' || *end == '\t')) ++end;
  // Leftover text rejects the number: "0.5x" stops at the x, while trailing blanks were skipped
  // above. strtod also accepts "inf", which the finite check drops.
  if (end == begin || !end || *end != '\0' || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

std::string Mirel_RecordItem::ProgressText(const std::optional<std::string>& process) {
  const char* prefix = ProjectConfig::IsCn ? "观看至" : "Process";
  // Tested ahead of the parse, so a missing record or "NaN" shows 0% without an error in the log.
  if (!process || *process == "NaN") return std::string(prefix) + "0%";
  std::optional<double> fraction = ParseFraction(*process);
  if (!fraction) {
    Log::Error("Mirel_RecordItem: the progress \"{}\" is not a number; shown as 0%", *process);
    return std::string(prefix) + "0%";
  }
  // Halves round away from zero: "0.125" gives 12.5 and so 13%.
  long percent = std::lround(*fraction * 100.0);
  // The sign is written apart because the width of two would count it: -5 gives "-05" here, but
  // "-5" with {:02d} alone.
  std::string digits = percent < 0 ? fmt::format("-{:02d}", -percent) : fmt::format("{:02d}", percent);
  return std::string(prefix) + digits + "%";
}

void Mirel_RecordItem::InitWithProcess(BaseAssetPtr assets, DeleteCallback onDeleteClick,
                                       std::optional<std::string> process) {
  if (!assets) {
    Log::Error("Mirel_RecordItem {}: Init without a record; the tile is left as it was", GetNode().Name());
    return;
  }
  M_Data = std::move(assets);
  // Called for an empty imgUrl too, since Ask then still cancels the request of the previous
  // record. It reads M_Data because `assets` has been moved from.
  poster_.Ask(*this, M_icon.Get(), M_Data->imgUrl);
  if (Text* title = m_NameTex.Get()) title->text = M_Data->name;
  OnDeleteClickEvent = std::move(onDeleteClick);
  if (Text* progress = m_ProcessTex.Get()) progress->text = ProgressText(process);
}

void Mirel_RecordItem::VisionDeleteState(bool isEnter) {
  InDeleteState = isEnter;
  if (Node* overlay = deleteMask.Get()) overlay->SetActive(isEnter);
}

void Mirel_RecordItem::OnPointerClick(Vec2) {
  PressFeedback();
  // The branch returns in both cases, so a click in delete mode never opens the record as well.
  if (InDeleteState) {
    if (OnDeleteClickEvent) OnDeleteClickEvent(M_Data, this);
    else Log::Error("Mirel_RecordItem {}: no delete callback; the click is dropped", GetNode().Name());
    return;
  }
  if (!M_Data) return;
  CallBackMgr::Invoke(CallBackMgr::ShowAssetContentPanel, "ShowAssetContentPanel", M_Data);
}

}  // namespace mirel
