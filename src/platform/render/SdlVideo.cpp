/*
 * Counts the users of SDL_ttf and of SDL's video subsystem, starting each for its first user and
 * stopping it after its last. Acquire returns a handle holding one share of the fonts and, if
 * asked, one of the video; Release gives them back. The mutex covers the counters together with
 * the start and stop calls.
 */
#include "platform/render/SdlVideo.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <mutex>

namespace mirel {

namespace {
std::mutex gMutex;
int gFontUsers = 0;
int gVideoUsers = 0;
}  // namespace

SdlVideo SdlVideo::Acquire(VideoNeed need) {
  SdlVideo handle;
  std::lock_guard lock(gMutex);
  // The count rises only after a successful start, so a later Acquire tries again.
  if (gFontUsers == 0 && TTF_Init() != 0) {
    handle.error_ = std::string("cannot start the font library: ") + TTF_GetError();
    return handle;
  }
  ++gFontUsers;
  if (need == VideoNeed::Windows) {
    if (gVideoUsers == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      handle.error_ = std::string("cannot start SDL video: ") + SDL_GetError();
      // Returns the font share taken above. The handle is not ok, so its destructor will not do
      // it.
      if (--gFontUsers == 0) TTF_Quit();
      return handle;
    }
    ++gVideoUsers;
    handle.windows_ = true;
  }
  handle.ok_ = true;
  return handle;
}

void SdlVideo::Release() {
  if (!ok_) return;
  std::lock_guard lock(gMutex);
  if (windows_ && --gVideoUsers == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (--gFontUsers == 0) TTF_Quit();
  ok_ = false;
  windows_ = false;
}

SdlVideo::~SdlVideo() { Release(); }

SdlVideo::SdlVideo(SdlVideo&& o) noexcept : ok_(o.ok_), windows_(o.windows_), error_(std::move(o.error_)) {
  // The emptied source must not give back the share in its destructor.
  o.ok_ = false;
  o.windows_ = false;
}

SdlVideo& SdlVideo::operator=(SdlVideo&& o) noexcept {
  if (this != &o) {
    Release();
    ok_ = o.ok_;
    windows_ = o.windows_;
    error_ = std::move(o.error_);
    o.ok_ = false;
    o.windows_ = false;
  }
  return *this;
}

bool SdlVideo::DisplayAvailable() {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  if (const char* driver = std::getenv("SDL_VIDEODRIVER"); driver && *driver) {
    std::string d = driver;
    // Windows of these drivers are never seen by anyone.
    if (d == "offscreen" || d == "dummy" || d == "evdev") return false;
    if (d == "kmsdrm") return true;
  }
  return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

}  // namespace mirel
