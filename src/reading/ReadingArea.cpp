/*
 * Leads from a chosen fiction to its detail page, and from there to the reader and the reading
 * record. Lists and categories are left to the base route, which gets its three requests in the
 * constructor. Both openings fill a page before pushing it, so a page is never shown empty, and a
 * page that cannot be provided stops the opening.
 */
#include "reading/ReadingArea.h"

#include <charconv>

#include "core/GameManager.h"
#include "core/PortalContext.h"
#include "platform/log/Log.h"
#include "services/DataHandler_Read.h"
#include "shell/RouteTargets.h"
#include "shell/UIManager.h"
#include "shell/WatchRecordCall.h"

namespace mirel {

ReadingArea::ReadingArea(PortalContext& portal, UIManager& stack)
    : ListAreaRoute(stack, AssetType::READ, kPageReadList, "阅读分类",
                    {.categories =
                         [](const TaskOwnerPtr& owner, KindsCallback done) {
                           return DataHandler_Read::GetAssetsType(owner, std::move(done), "1", std::nullopt);
                         },
                     .areas = [](const TaskOwnerPtr& owner, const std::string& id,
                                 MaybeKindsCallback done) { return DataHandler_Read::GetReadArea(owner, id, std::move(done)); },
                     .recommend = [](const TaskOwnerPtr& owner, const std::string& id,
                                     MaybeAssetsCallback done) { return DataHandler_Read::GetReadRecommend(owner, id, std::move(done)); }}),
      portal_(portal) {}

void ReadingArea::OpenContent(const std::shared_ptr<BaseAsset>& asset) {
  UIManager* stack = &manager_;
  manager_.TrackOpening(DataHandler_Read::GetReadInfo(manager_.RouteOwner(), asset->contentId, [stack](const Data_ReadPtr& fiction) {
    if (!fiction) return;
    UI_BasePanel* page = nullptr;
    auto* detail = stack->PageTarget<ReadDetailTarget>(kPageReadDetail, "小说详情", &page);
    if (!detail) return;
    detail->Init(fiction, 1);
    if (!fiction->M_Tjw.empty()) detail->SetSimilarity(fiction->M_Tjw);
    stack->ShowPanel(page);
    stack->SendAssetDetailsLater(AssetType::READ, page);
  }));
}

// Starting the reader does not depend on the record: when no record can be made, the call below
// just returns and the page is still pushed.
void ReadingArea::StartReadPanel(const std::shared_ptr<Data_Read>& fiction, int chapter) {
  if (!fiction) return;
  UI_BasePanel* page = nullptr;
  auto* reader = manager_.PageTarget<ReaderTarget>(kPageReader, "阅读器", &page);
  if (!reader) return;
  reader->Init(fiction, chapter);
  RecodeReadHistory(fiction, chapter);
  manager_.ShowPanel(page);
}

void ReadingArea::RecodeReadHistory(const std::shared_ptr<Data_Read>& fiction, int chapter) {
  if (!portal_.game || !portal_.game->IsLogined() || !fiction) return;
  // The sign is tested before the cast, since a negative chapter would turn into a huge size_t. A
  // null entry in the list counts as a missing chapter.
  if (chapter < 0 || static_cast<size_t>(chapter) >= fiction->M_Contents.size() || !fiction->M_Contents[chapter]) {
    Log::Error("reading: {} has no chapter {}; no reading record", fiction->Name, chapter);
    return;
  }
  const std::string& text = fiction->M_Contents[chapter]->recordId;
  int chapterId = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), chapterId);
  // The whole id must be one int: "12" passes, "12a" stops early at the letter, and an empty or
  // too large id sets the error code.
  if (ec != std::errc() || end != text.data() + text.size()) {
    Log::Error("reading: chapter {} of {} has the id \"{}\", not a number; no reading record", chapter, fiction->Name,
               text);
    return;
  }
  AddWatchRecordCall(fiction->recordId, chapterId, "0%", AssetType::READ);
}

}  // namespace mirel
