#pragma once
// Start-up of SDL's video and font subsystems, shared by everyone who draws. The first Acquire
// initialises them; they stay up until the last holder releases its handle.
//
//   SdlVideo video = SdlVideo::Acquire(VideoNeed::Windows);
//   if (!video) Log::Error("{}", video.Error());

#include <string>

namespace mirel {

// Offscreen drawing needs only the font library; windows need SDL's video subsystem too.
enum class VideoNeed { FontsOnly, Windows };

class SdlVideo {
 public:
  static SdlVideo Acquire(VideoNeed need);
  SdlVideo() = default;
  ~SdlVideo();
  SdlVideo(SdlVideo&& o) noexcept;
  SdlVideo& operator=(SdlVideo&& o) noexcept;
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;

  explicit operator bool() const { return ok_; }
  const std::string& Error() const { return error_; }
  bool HasWindows() const { return windows_; }

  // True when the environment has a display someone can see windows on: $DISPLAY or
  // $WAYLAND_DISPLAY is set (or SDL_VIDEODRIVER is "kmsdrm"), and SDL_VIDEODRIVER does not name a
  // driver whose windows nobody sees ("offscreen", "dummy").
  static bool DisplayAvailable();

 private:
  void Release();
  bool ok_ = false;
  bool windows_ = false;
  std::string error_;
};

}  // namespace mirel
