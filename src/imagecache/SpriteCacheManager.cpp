#include "imagecache/SpriteCacheManager.h"

#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <exception>
#include <utility>

#include "platform/files/Files.h"
#include "platform/image/PictureDecoder.h"
#include "platform/log/Log.h"

namespace mirel {

namespace {

// Hands the heap's free pages back to the system. A picture's pixels and textures are blocks of
// a few hundred kilobytes that the allocator keeps for reuse once they are freed; after a page
// with dozens of them is gone that would leave the process as large as it was while it showed
// them.
void ReturnFreeMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

// The failure kinds of a download, as logged after the address.
const char* FailureKind(const HttpResponse& response) {
  return response.Outcome() == HttpOutcome::TransportFailure ? "ConnectionError" : "ProtocolError";
}

}  // namespace

bool SpriteCacheManager::Waiter::Gone() const {
  // Pages hide by disabling; only a destroyed owner loses its pictures.
  return hasOwner && owner.expired();
}

SpriteCacheManager::SpriteCacheManager(HttpTransport& transport, PictureDecoder& decoder,
                                       const std::filesystem::path& dataFolder,
                                       ImageCacheSettings settings)
    : transport_(transport),
      decoder_(decoder),
      folder_(dataFolder / "ImageCache", settings.diskBudgetBytes),
      limits_(settings.pictureLimits),
      cache(settings.memoryBudgetBytes, std::min(settings.aheadBytes, settings.memoryBudgetBytes)) {
  Instance = this;
}

SpriteCacheManager::~SpriteCacheManager() {
  if (engine_) engine_->RemoveHook(hook_);
  for (Load& load : LoadCoroutines) {
    if (load.request.Valid()) transport_.Cancel(load.request);
  }
  if (Instance == this) Instance = nullptr;
}

void SpriteCacheManager::Attach(Engine& engine) {
  if (engine_) engine_->RemoveHook(hook_);
  engine_ = &engine;
  hook_ = engine.AddHook(HookKind::Completion, [this](float) { Update(); });
}

void SpriteCacheManager::GetSpriteFormUrl(const std::string& url, SpriteCallback callback,
                                          TaskOwnerPtr owner) {
  Waiter waiter{std::move(callback), owner != nullptr, owner};
  if (PicturePtr picture = cache.Find(url)) {
    if (waiter.callback && !waiter.Gone()) waiter.callback(picture);
    return;
  }
  imagePaths.push_back(url);
  if (!waiter.callback) return;
  std::vector<Waiter>& list = callbacks[url];
  // Callers that went away while the address failed to load are not kept for ever.
  std::erase_if(list, [](const Waiter& w) { return w.Gone(); });
  list.push_back(std::move(waiter));
}

void SpriteCacheManager::Update() {
  // Pictures whose pages were destroyed since the last frame give up their textures (and, beyond
  // the budget for the next page, their place).
  cache.Sweep();
  freedBytes_ += cache.TakeFreedBytes();
  if (freedBytes_ >= kReturnFreedBytes) {
    freedBytes_ = 0;
    ReturnFreeMemory();
  }
  if (imagePaths.empty()) return;
  int slot = -1;
  for (int i = 0; i < kLoadSlots; ++i) {
    if (!LoadCoroutines[i].busy) {
      slot = i;
      break;
    }
  }
  if (slot < 0) return;
  std::string url = std::move(imagePaths.front());
  imagePaths.pop_front();
  auto waiting = callbacks.find(url);
  if (waiting == callbacks.end()) return;  // nobody waits for it (any more)

  Load& load = LoadCoroutines[slot];
  load.busy = true;
  load.id = nextLoad_++;
  load.url = std::move(url);
  load.path = folder_.PathFor(load.url);
  load.request = {};
  StartLoad(slot, Files::IsFile(load.path) ? Source::Disk : Source::Network);
}

void SpriteCacheManager::StartLoad(int slot, Source source) {
  Load& load = LoadCoroutines[slot];
  if (source == Source::Network) {
    Download(slot);
    return;
  }
  FileResult<std::string> bytes = Files::ReadFile(load.path);
  if (!bytes) {
    Log::Error("{} FileError ({})", load.url, bytes.Error());
    Files::Remove(load.path);
    Download(slot);
    return;
  }
  uint64_t id = load.id;
  decoder_.Decode(
      std::move(bytes).Value(), load.url,
      [this, slot, id](DecodeResult result) { OnDecoded(slot, id, Source::Disk, std::move(result)); },
      life_, limits_);
}

void SpriteCacheManager::Download(int slot) {
  Load& load = LoadCoroutines[slot];
  uint64_t id = load.id;
  TaskOwnerWeak life = life_;
  load.request = transport_.Send(HttpRequest::Get(load.url), [this, slot, id, life](HttpResponse response) {
    if (life.expired() || !Current(slot, id)) return;
    Load& done = LoadCoroutines[slot];
    done.request = {};
    if (!response.ok()) {
      Log::Error("{} {} ({})", done.url, FailureKind(response), response.FailureText());
      Free(slot);
      return;
    }
    decoder_.Decode(
        std::move(response.body), done.url,
        [this, slot, id](DecodeResult result) { OnDecoded(slot, id, Source::Network, std::move(result)); },
        life_, limits_);
  });
}

void SpriteCacheManager::OnDecoded(int slot, uint64_t id, Source source, DecodeResult result) {
  if (!Current(slot, id)) return;
  Load& load = LoadCoroutines[slot];
  if (!result) {
    Log::Error("{}", result.error);
    if (source == Source::Disk && result.beyondLimits) {
      // Kept by an earlier run without limits: drop it; the address would be refused again.
      folder_.Drop(load.path);
      Free(slot);
      return;
    }
    if (source == Source::Disk) {
      // A damaged file would hide the picture for ever: drop it and fetch the address again.
      Files::Remove(load.path);
      Download(slot);
      return;
    }
    Free(slot);
    return;
  }
  PicturePtr picture = result.picture;
  cache.Store(load.url, picture);
  if (source == Source::Disk) folder_.Touch(load.path);
  Deliver(load.url, picture);
  if (source == Source::Disk) {
    Free(slot);
    return;
  }
  decoder_.EncodePng(
      picture,
      [this, slot, id](EncodeResult png) { OnSaved(slot, id, std::move(png.bytes), std::move(png.error)); },
      life_);
}

void SpriteCacheManager::OnSaved(int slot, uint64_t id, std::string png, std::string error) {
  if (!Current(slot, id)) return;
  Load& load = LoadCoroutines[slot];
  if (!error.empty()) {
    Log::Error("{}: {}", load.url, error);
  } else {
    folder_.Store(load.path, png);  // logs its own failure; the picture stays in memory
  }
  Free(slot);
}

void SpriteCacheManager::Deliver(const std::string& url, const PicturePtr& picture) {
  auto waiting = callbacks.find(url);
  if (waiting == callbacks.end()) return;
  // Taken out before any call: a callback may ask again (served from memory now) or ask for
  // other addresses, which changes the map.
  std::vector<Waiter> list;
  list.swap(waiting->second);
  callbacks.erase(waiting);
  for (Waiter& waiter : list) {
    if (waiter.Gone()) continue;
    try {
      waiter.callback(picture);
    } catch (const std::exception& e) {
      Log::Error("{}: {}", url, e.what());
    }
  }
}

bool SpriteCacheManager::Current(int slot, uint64_t id) const {
  return LoadCoroutines[slot].busy && LoadCoroutines[slot].id == id;
}

void SpriteCacheManager::Free(int slot) {
  Load& load = LoadCoroutines[slot];
  load.busy = false;
  load.url.clear();
  load.path.clear();
  load.request = {};
}

int SpriteCacheManager::BusySlots() const {
  int busy = 0;
  for (const Load& load : LoadCoroutines) busy += load.busy ? 1 : 0;
  return busy;
}

size_t SpriteCacheManager::WaitingCallbacks(const std::string& url) const {
  auto it = callbacks.find(url);
  return it == callbacks.end() ? 0 : it->second.size();
}

bool SpriteCacheManager::SaveFile(const std::string& path, std::string_view bytes) {
  return ImageCacheFolder::SaveFile(path, bytes);
}

PicturePtr SpriteCacheManager::LoadPNG(const std::string& filePath) {
  FileResult<std::string> bytes = Files::ReadFile(filePath);
  if (!bytes) {
    Log::Error("{}", bytes.Error());
    return nullptr;
  }
  DecodeResult result = PictureCodec::Decode(bytes.Value(), filePath, PictureLimits{});
  if (!result) Log::Error("{}", result.error);
  return result.picture;
}

}  // namespace mirel
