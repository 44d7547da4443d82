#pragma once
// A small stage for the control tests: an engine on its manual clock, the shared highlight
// pictures loaded from the assets, a sound player that records what it was asked to play and an
// opener that records the records it was asked to open. Controls sit in a row of siblings on the
// glasses canvas, so that their draw order can be read.

#include <memory>
#include <string>
#include <vector>

#include "controls/ControlHooks.h"
#include "core/CallBackMgr.h"
#include "platform/engine/Engine.h"
#include "platform/image/NamedPictures.h"
#include "platform/scene/Image.h"
#include "services/BaseAsset.h"
#include "imagecache/SpriteMgr.h"

namespace mirel::testing_controls {

struct Play {
  std::string clip;
  float volume = 0;
};

class ControlStage {
 public:
  ControlStage() : pictures({MIREL_ASSETS_DIR}) {
    sprites.Load(pictures);
    ControlHooks::Clear();
    ControlHooks::PlaySound = [this](std::string_view clip, float volume) {
      plays.push_back({std::string(clip), volume});
    };
    CallBackMgr::ClearAll();
    CallBackMgr::ShowAssetContentPanel = [this](std::shared_ptr<BaseAsset> asset) { opened.push_back(asset); };
    row = engine.GetScene().CreateNode("Row", &engine.GetScene().Root(Canvas::Glasses));
    for (const char* name : {"Left", "Middle", "Right"}) Node::Create(name, row);
  }
  ~ControlStage() {
    ControlHooks::Clear();
    CallBackMgr::ClearAll();
  }

  // A node of the row (a new one at the end when `name` is not there yet).
  Node* Slot(const std::string& name) {
    Node* node = row->FindChild(name);
    return node ? node : Node::Create(name, row);
  }
  // A hidden highlight child with an image showing `picture` (may be null).
  static Node* AddHighlight(Node* parent, const std::string& name, PicturePtr picture) {
    Node* frame = Node::Create(name, parent);
    auto* image = frame->AddComponent<Image>();
    image->sprite = std::move(picture);
    return frame;
  }

  // Steps the engine through `seconds` in frames of `frame` seconds.
  void Run(float seconds, float frame = 0.05f) {
    for (float t = 0; t < seconds - 1e-4f; t += frame) engine.Step(frame);
  }
  // One frame, so that pending Starts run.
  void Settle() { engine.Step(0.0f); }

  static BaseAssetPtr Asset(const std::string& name, const std::string& contentId, AssetType type = AssetType::MOVIE) {
    auto asset = std::make_shared<BaseAsset>();
    asset->name = name;
    asset->contentName = name;
    asset->contentId = contentId;
    asset->type = type;
    return asset;
  }

  Engine engine;
  NamedPictures pictures;
  SpriteMgr sprites;
  Node* row = nullptr;
  std::vector<Play> plays;
  std::vector<BaseAssetPtr> opened;
};

inline float ScaleOf(const Node* node) { return node->localScale.x; }

}  // namespace mirel::testing_controls
