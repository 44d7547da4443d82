#pragma once
// The part of a kind's route that every category list shares: opening the kind's area (the list
// page registered for the kind, its kind set, its first-level categories asked for and handed to
// it) and opening one of its categories (its zones and its recommendations asked for; the
// recommendations fill the page and push it). A kind's route derives from it, names its list
// page and its three catalogue requests, and adds how one of its records opens.
//
//   FilmRoute::FilmRoute(UIManager& m)
//       : ListAreaRoute(m, AssetType::MOVIE, kPageFilmList, "影视分类",
//                       {.categories = ..., .areas = ..., .recommend = ...}) {}
//
// Requests go out for the stack's RouteOwner(), so an answer that comes after the user left
// opens nothing; a request that fails leaves the screen as it was.

#include <functional>
#include <string>

#include "core/ReplyHandle.h"
#include "services/CatalogueRequest.h"
#include "shell/ContentRoute.h"

namespace mirel {

class CategoryListTarget;
class UIManager;
class UI_BasePanel;

// The three catalogue requests of a kind's category list.
struct ListAreaRequests {
  std::function<ReplyHandle(const TaskOwnerPtr&, KindsCallback)> categories;
  std::function<ReplyHandle(const TaskOwnerPtr&, const std::string& targetId, MaybeKindsCallback)> areas;
  std::function<ReplyHandle(const TaskOwnerPtr&, const std::string& targetId, MaybeAssetsCallback)> recommend;
  // The category requests go out without the category's id (karaoke).
  bool withoutTargetId = false;
};

class ListAreaRoute : public ContentRoute {
 public:
  // `pageId`: the kind's list page in the page table; `what`: its name in a notice.
  ListAreaRoute(UIManager& manager, AssetType kind, const char* pageId, std::string what, ListAreaRequests requests);

  void OpenArea() override;
  void OpenCategory(const std::string& targetId) override;

  AssetType Kind() const { return kind_; }

 protected:
  UIManager& manager_;

 private:
  // The registered page of the kind with its interface; null when there is none.
  CategoryListTarget* Registered(UI_BasePanel** page) const;

  AssetType kind_;
  const char* pageId_;
  std::string what_;
  ListAreaRequests requests_;
};

}  // namespace mirel
