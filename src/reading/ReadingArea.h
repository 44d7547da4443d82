#pragma once
// The reading area, the front door of the fiction pages: the fiction area of the home page (its
// category list page, kPageReadList), a fiction category (its zones and recommendations), one
// fiction (its detail chain, then a new fiction detail page with its similar titles and
// "AssetDetails" with READ 0.1 s after the push), the reader at a chapter and the reading record.
//
//   ReadingArea reading(portal, stack);
//   stack.SetContentRoute(AssetType::READ, &reading);   // the kind's route
//   portal.SetArea(&reading);                           // what the pages reach
//
// Requests go out for the stack's RouteOwner(), so an answer that comes after the user left
// opens nothing. A page that is not on the table yet answers with its "…暂未开放" notice.

#include <memory>
#include <vector>

#include "shell/AreaOperations.h"
#include "shell/ListAreaRoute.h"

namespace mirel {

class BaseAsset;
class Data_Read;
class PortalContext;

// The reading area's pages in the page table.
inline constexpr const char* kPageReadDetail = "read_detail";  // a fiction's detail, destroyed on pop
inline constexpr const char* kPageReader = "reader";            // the reader, kept

// What the area hands its pages: a fiction detail page, and the reader at a chapter.
class ReadDetailTarget {
 public:
  virtual ~ReadDetailTarget() = default;
  virtual void Init(const std::shared_ptr<Data_Read>& fiction, int history) = 0;
  virtual void SetSimilarity(const std::vector<std::shared_ptr<BaseAsset>>& assets) = 0;
};

class ReaderTarget {
 public:
  virtual ~ReaderTarget() = default;
  virtual void Init(const std::shared_ptr<Data_Read>& fiction, int chapter) = 0;
};

class ReadingArea : public ListAreaRoute, public ReadOperations {
 public:
  ReadingArea(PortalContext& portal, UIManager& stack);

  // One fiction by its record.
  void OpenContent(const std::shared_ptr<BaseAsset>& asset) override;
  // The reader at chapter `chapter`, the reading record written first.
  void StartReadPanel(const std::shared_ptr<Data_Read>& fiction, int chapter) override;
  // The watch record of chapter `chapter`, only while a user is logged in: the fiction's record
  // id, the chapter's record id as a number (a chapter whose id is not a number records
  // nothing), "0%" and READ.
  void RecodeReadHistory(const std::shared_ptr<Data_Read>& fiction, int chapter) override;

 private:
  PortalContext& portal_;
};

}  // namespace mirel
