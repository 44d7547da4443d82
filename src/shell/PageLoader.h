#pragma once
// The one loader of every page of the table (PageTable.h): it loads a row's layout under the
// row's layer, checks the behaviour on its root, hands the page to the panel stack's field and
// applies the row's lifetime.
//
//   PageLoader loader(PortalPages(), layoutsDir, pictureLookup);
//   loader.SetParents(pagesNode, overlaysNode);
//   loader.LoadKept(manager);                 // every kept page, hidden, in table order
//   UI_BasePanel* page = loader.Load("film_detail", &manager);  // a page destroyed on pop
//
// A row whose layout does not load, or whose root lacks the row's behaviour, is logged once
// with the row's id; nothing of it stays on screen and the other rows still load.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/Handle.h"
#include "shell/PageTable.h"
#include "shell/UI_BasePanel.h"

namespace mirel {

class Node;
class Picture;
class UIManager;

using PictureLookup = std::function<std::shared_ptr<const Picture>(const std::string& name)>;

class PageLoader {
 public:
  PageLoader(PageTable table, std::filesystem::path layoutsDir, PictureLookup pictures = {});

  // The parents of the two layers (the overlays' parent defaults to the pages').
  void SetParents(Node* pages, Node* overlays);

  const PageTable& Table() const { return table_; }
  const PageRow* Find(std::string_view id) const;

  // Loads every kept row; false when any of them failed (each failure logged). `manager` may be
  // null: the pages are then only loaded.
  bool LoadKept(UIManager* manager);
  // Loads the row `id` now: hidden, AutoDestory set for a page destroyed on pop, handed to
  // `manager`'s field. Null when it does not load (logged). `key` names one instance of a row
  // loaded more than once (an OnDemand row per ordering: Load(kPageHotList, manager, "4")).
  UI_BasePanel* Load(std::string_view id, UIManager* manager, std::string_view key = {});
  // The page of row `id` (and instance `key`) as last loaded, while it exists; null otherwise.
  UI_BasePanel* Loaded(std::string_view id, std::string_view key = {}) const;

 private:
  UI_BasePanel* LoadRow(const PageRow& row, UIManager* manager, std::string_view key = {});
  static std::string InstanceName(std::string_view id, std::string_view key);

  PageTable table_;
  std::filesystem::path layoutsDir_;
  PictureLookup pictures_;
  Node* pages_ = nullptr;
  Node* overlays_ = nullptr;
  std::map<std::string, Weak<UI_BasePanel>, std::less<>> loaded_;
};

}  // namespace mirel
