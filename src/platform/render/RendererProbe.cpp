/*
 * Judges whether GL would draw on real hardware. GpuLikely reads only the environment and device
 * files, so it can answer before a window or context exists; GlRendererName and
 * IsSoftwareRasteriser tell afterwards what the current context really runs on.
 */
#include "platform/render/RendererProbe.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace mirel {

bool RendererProbe::GpuLikely() {
  const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  // Unset, empty, "0" and "false" leave the question open; another value, such as "1", settles it
  // as software.
  if (forced && *forced && std::string_view(forced) != "0" && std::string_view(forced) != "false") return false;
#if defined(__linux__) && !defined(__ANDROID__)
  std::error_code ec;
  if (std::filesystem::exists("/dev/nvidia0", ec)) return true;
  // With the error code, a missing directory gives an empty range instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
  return false;
#else
  return true;
#endif
}

std::string RendererProbe::GlRendererName() {
  if (!SDL_GL_GetCurrentContext()) return {};
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return {};
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = getString(kGlRenderer);
  return name ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

bool RendererProbe::IsSoftwareRasteriser(std::string_view glRenderer) {
  std::string lower(glRenderer);
  // The cast to unsigned char matters, since tolower is undefined for negative values.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (std::string_view cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader", "lavapipe"})
    if (lower.find(cpu) != std::string::npos) return true;
  return false;
}

}  // namespace mirel
