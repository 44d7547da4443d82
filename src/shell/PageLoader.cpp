/*
 * Builds pages from table rows. Load and LoadKept both end in LoadRow, which registers behaviours,
 * loads the layout, checks its root, hides it, hands the page to the manager's field and records
 * it for Loaded. SetParents must come first, because a row without a parent node is refused. A
 * page that fails a check after its layout loaded is destroyed again.
 */
#include "shell/PageLoader.h"

#include "platform/log/Log.h"
#include "platform/scene/BehaviourRegistry.h"
#include "platform/scene/LayoutLoader.h"
#include "shell/UIManager.h"
#include "shell/UI_BasePanel.h"

namespace mirel {

PageLoader::PageLoader(PageTable table, std::filesystem::path layoutsDir, PictureLookup pictures)
    : table_(std::move(table)), layoutsDir_(std::move(layoutsDir)), pictures_(std::move(pictures)) {}

void PageLoader::SetParents(Node* pages, Node* overlays) {
  pages_ = pages;
  overlays_ = overlays ? overlays : pages;
}

const PageRow* PageLoader::Find(std::string_view id) const {
  // The first row with the id wins, so a later duplicate is never found by Load.
  for (const PageRow& row : table_)
    if (row.id == id) return &row;
  return nullptr;
}

bool PageLoader::LoadKept(UIManager* manager) {
  bool ok = true;
  for (const PageRow& row : table_)
    if (row.lifetime == PageLifetime::Kept && !LoadRow(row, manager)) ok = false;
  return ok;
}

std::string PageLoader::InstanceName(std::string_view id, std::string_view key) {
  std::string name(id);
  // Id "home" with key "4" gives "home#4"; without a key it stays "home".
  if (!key.empty()) name.append("#").append(key);
  return name;
}

UI_BasePanel* PageLoader::Load(std::string_view id, UIManager* manager, std::string_view key) {
  const PageRow* row = Find(id);
  if (!row) {
    Log::Error("pages: no page \"{}\" in the page table", id);
    return nullptr;
  }
  return LoadRow(*row, manager, key);
}

namespace {

// Sets the stack's field `name` to `page`; false (logged) when the stack has no such field or
// the field does not take this page.
bool HandToField(UIManager& manager, const std::string& name, UI_BasePanel& page, const std::string& id) {
  const BehaviourClass* cls = BehaviourRegistry::Instance().Find(UIManager::StaticClassName());
  const FieldInfo* field = cls ? cls->FindField(name) : nullptr;
  // The field is looked up by its registered name at run time, so renaming it in UIManager without
  // changing the table row ends here.
  if (!field || field->kind != FieldKind::BehaviourRef) {
    Log::Error("pages: page \"{}\": UIManager has no page field \"{}\"", id, name);
    return false;
  }
  FieldValue value;
  value.value = static_cast<Behaviour*>(&page);
  if (std::string err = field->set(manager, value); !err.empty()) {
    Log::Error("pages: page \"{}\": UIManager.{} does not take a {}: {}", id, name, page.ClassName(), err);
    return false;
  }
  return true;
}

}  // namespace

UI_BasePanel* PageLoader::LoadRow(const PageRow& row, UIManager* manager, std::string_view key) {
  Node* parent = row.layer == PageLayer::Overlay ? overlays_ : pages_;
  if (!parent) {
    Log::Error("pages: page \"{}\": no parent node to load it under", row.id);
    return nullptr;
  }
  // Must run before the layout is loaded, since the layout names these behaviour classes.
  if (row.registerBehaviours) row.registerBehaviours();
  LayoutOptions options;
  options.pictures = pictures_;
  LayoutResult layout = LoadLayoutAsset(layoutsDir_, row.layout, parent, options);
  if (!layout) return nullptr;  // logged by the layout loader
  Node* root = layout.root;
  UI_BasePanel* page = root->GetComponent<UI_BasePanel>();
  // The class name must equal the row's exactly; a derived class with another name is refused.
  if (!page || page->ClassName() != row.behaviour) {
    Log::Error("pages: page \"{}\": the root of {} has no {}", row.id, row.layout, row.behaviour);
    root->Destroy();
    return nullptr;
  }
  // A page waits hidden until the stack shows it.
  root->SetActive(false);
  if (row.lifetime == PageLifetime::DestroyedOnPop) page->AutoDestory = true;
  // A null manager or an empty field name skips the hand-over, and the page still counts as
  // loaded.
  if (manager && !row.field.empty() && !HandToField(*manager, row.field, *page, row.id)) {
    root->Destroy();
    return nullptr;
  }
  // Loading the same id and key again replaces this entry. The handle is weak, so the map does not
  // keep a page alive.
  loaded_[InstanceName(row.id, key)] = Weak<UI_BasePanel>(page);
  return page;
}

UI_BasePanel* PageLoader::Loaded(std::string_view id, std::string_view key) const {
  auto it = loaded_.find(InstanceName(id, key));
  if (it == loaded_.end()) return nullptr;
  UI_BasePanel* page = it->second.Get();
  // An entry can outlast its page, so a destroyed one is reported as null.
  return page && !page->IsDestroyed() ? page : nullptr;
}

}  // namespace mirel
