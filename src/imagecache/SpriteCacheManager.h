#pragma once
// The image cache (one instance, SpriteCacheManager::Instance): turns the address of a poster or
// icon into a picture, from memory when it was shown before, from the "ImageCache" folder of the
// data folder when an earlier run downloaded it, otherwise from the network; a download is then
// stored on disk as PNG.
//
//   SpriteCacheManager::Instance->GetSpriteFormUrl(film->poster, [image](PicturePtr picture) {
//     image->SetSprite(picture, picture->Source());
//   }, behaviour->Owner());
//
// - A picture in memory is delivered at once, inside the call; any other is delivered in a later
//   frame, inside the engine's completions phase, to every callback waiting for that address.
// - Requests wait in a queue; every frame (Update) at most one starts, in the first of six free
//   load slots, so a list of dozens of posters never opens dozens of connections at once. A
//   request with no callback queues its address but never loads it.
// - The same address asked for twice before it is loaded: both callbacks get the picture once,
//   when the first load ends. The second queue entry loads again only when it comes up while the
//   first is still running, and then only refreshes the memory cache.
// - Decoding (and PNG encoding for the disk) runs on the picture decoder's workers.
// - A callback given an owner is dropped only when that owner is destroyed: a page closed before
//   its poster arrived is never called, while a page that is merely hidden (disabled) still gets
//   its pictures, so it comes back with its posters and not with placeholders.
// - A failed download: an error line with the address and the failure kind; no callback; the
//   callbacks stay registered for a later request of the same address. A file in the folder that
//   cannot be read or decoded is logged, removed and downloaded again.
// - A picture whose header declares a size beyond ImageCacheSettings::pictureLimits is refused
//   before it is decoded: logged, never delivered, never kept in memory or on disk (the images
//   keep their placeholders). Such a file found in the folder is removed and not fetched again.
// - Memory and disk have budgets (ImageCacheSettings); the least recently used go first. In
//   memory, pictures shown by the pages on the stack always stay; the others (their pages were
//   destroyed) give up their textures at the next Update and are kept only up to about one page
//   ahead (SpriteMemoryCache). Once a few megabytes were given up, the heap's free pages are
//   handed back to the system.
//
// Main thread only. The transport, the decoder and an attached engine must outlive the cache;
// a callback must not destroy the cache.

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/http/HttpTransport.h"
#include "platform/image/Picture.h"
#include "platform/time/TaskOwner.h"
#include "imagecache/ImageCacheFolder.h"
#include "imagecache/ImageCacheSettings.h"
#include "imagecache/SpriteMemoryCache.h"

namespace mirel {

class PictureDecoder;
struct DecodeResult;

class SpriteCacheManager {
 public:
  using SpriteCallback = std::function<void(PicturePtr)>;
  static constexpr int kLoadSlots = 6;
  static inline SpriteCacheManager* Instance = nullptr;

  // `dataFolder` is the persistent data folder; its "ImageCache" folder is made when missing.
  SpriteCacheManager(HttpTransport& transport, PictureDecoder& decoder,
                     const std::filesystem::path& dataFolder, ImageCacheSettings settings = {});
  ~SpriteCacheManager();
  SpriteCacheManager(const SpriteCacheManager&) = delete;
  SpriteCacheManager& operator=(const SpriteCacheManager&) = delete;

  // Asks for the picture of `url` (see above). `callback` may be empty.
  void GetSpriteFormUrl(const std::string& url, SpriteCallback callback, TaskOwnerPtr owner = nullptr);

  // Starts at most one waiting load; called once per frame.
  void Update();
  // Calls Update in every frame of `engine` (its completions phase) until the cache is gone.
  void Attach(Engine& engine);

  // Writes bytes to a file, creating its folder (see ImageCacheFolder::SaveFile).
  static bool SaveFile(const std::string& path, std::string_view bytes);
  // Decodes a PNG or JPEG file on the calling thread; null (logged) when it cannot be read.
  static PicturePtr LoadPNG(const std::string& filePath);

  // ---- state, for status displays and tests ----------------------------------------------------
  // The file that holds (or will hold) the picture of `url`.
  std::filesystem::path LocalPath(const std::string& url) const { return folder_.PathFor(url); }
  bool InMemory(const std::string& url) const { return cache.Contains(url); }
  size_t QueuedCount() const { return imagePaths.size(); }
  int BusySlots() const;
  // Callbacks registered for `url` and not yet served.
  size_t WaitingCallbacks(const std::string& url) const;
  const SpriteMemoryCache& Memory() const { return cache; }
  const ImageCacheFolder& Disk() const { return folder_; }

 private:
  struct Waiter {
    SpriteCallback callback;
    bool hasOwner = false;
    TaskOwnerWeak owner;
    bool Gone() const;
  };
  enum class Source { Disk, Network };
  struct Load {
    bool busy = false;
    uint64_t id = 0;  // tells a slot's current load from an earlier one
    std::string url;
    std::filesystem::path path;
    HttpRequestHandle request;
  };

  void StartLoad(int slot, Source source);
  void Download(int slot);
  void OnDecoded(int slot, uint64_t id, Source source, DecodeResult result);
  void OnSaved(int slot, uint64_t id, std::string png, std::string error);
  void Deliver(const std::string& url, const PicturePtr& picture);
  bool Current(int slot, uint64_t id) const;
  void Free(int slot);

  HttpTransport& transport_;
  PictureDecoder& decoder_;
  ImageCacheFolder folder_;
  PictureLimits limits_;

  SpriteMemoryCache cache;                                     // address -> picture
  std::deque<std::string> imagePaths;                          // waiting for a load slot
  std::unordered_map<std::string, std::vector<Waiter>> callbacks;  // who waits for each address
  std::array<Load, kLoadSlots> LoadCoroutines;                 // the running loads

  // Pixel bytes given up by the memory cache since the heap's free pages were last handed back to
  // the system, and how many make that worth doing.
  static constexpr size_t kReturnFreedBytes = size_t{4} << 20;
  size_t freedBytes_ = 0;

  uint64_t nextLoad_ = 1;
  // Our life, handed to the decoder and the transport callbacks: work that finishes after the
  // cache is gone is dropped.
  TaskOwnerPtr life_ = std::make_shared<TaskOwner>();
  Engine* engine_ = nullptr;
  HookId hook_ = 0;
};

}  // namespace mirel
