#pragma once
// What the machine offers for drawing, so that the renderer left to us is the faster one. Measured
// (bench_render, bench_home): on Mesa's software rasteriser (llvmpipe, softpipe, swrast) SDL's
// GL renderer is two to three times slower than SDL's software renderer and costs about 100 ms
// more to start, so GL is only worth it on a real GPU.
//
//   if (!RendererProbe::GpuLikely()) ... software renderer without trying GL
//   if (RendererProbe::IsSoftwareRasteriser(RendererProbe::GlRendererName())) ... drop GL

#include <string>
#include <string_view>

namespace mirel {

class RendererProbe {
 public:
  // False when the machine surely has no GPU for GL to use: on Linux no DRI render node and no
  // NVIDIA device, or Mesa told to draw in software (LIBGL_ALWAYS_SOFTWARE). True elsewhere.
  static bool GpuLikely();
  // The GL_RENDERER of the current GL context ("llvmpipe (LLVM 15.0.6, 256 bits)"); empty when
  // there is none.
  static std::string GlRendererName();
  // A GL_RENDERER that names a CPU rasteriser.
  static bool IsSoftwareRasteriser(std::string_view glRenderer);
};

}  // namespace mirel
