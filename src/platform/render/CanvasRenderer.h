#pragma once
// Draws a canvas of the scene onto a DrawSurface: every active node in tree order (later
// siblings on top), its image (a colour, a picture, or a horizontal, vertical or radial fill) and
// its text, each through the node's world transform so scale and rotation about the pivot are
// exact. Rect masks clip their subtree (to the axis-aligned bounds of the mask when it is turned;
// nested masks intersect) and opacity groups multiply the alpha of theirs.
//
// Pictures are uploaded to the surface's renderer the first time they are drawn and kept in the
// picture's texture slot; texts are laid out with the real fonts and their rasters cached. A live
// picture (a video) is drawn at the size it is shown: its producer draws each new frame straight
// into a streaming texture of that size in the target's own pixel format, which is then copied
// unscaled (a plain row copy when it hides what is under it). A live picture that is not drawn
// (hidden, covered, off the display) costs nothing, and its texture goes with the first frame
// drawn without it.
//
// What cannot be seen is not drawn: a graphic wholly outside the display or its clip, and a
// graphic wholly under a later opaque, unturned fill or picture (a page's background over the
// cleared frame, a panel over what it hides). Opaque fills and pictures are copied without
// blending, which the software renderer does several times faster.
//
//   CanvasRenderer renderer(fonts, rasterizer);
//   renderer.DrawFrame(scene.Root(Canvas::Glasses), glasses, Color::Black());

#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/render/DrawSurface.h"
#include "platform/render/FillGeometry.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/TextLayoutCache.h"
#include "platform/render/TextRasterizer.h"
#include "platform/scene/Node.h"

namespace mirel {

class Image;
class Text;

struct RenderStats {
  int nodes = 0;      // active nodes visited
  int images = 0;     // images drawn
  int texts = 0;      // texts drawn
  int batches = 0;    // geometry submissions
  int uploads = 0;    // textures created this frame
  int scaled = 0;     // pictures copied from a kept scaled copy
  int skipped = 0;    // graphics outside the display or their clip
  int occluded = 0;   // graphics wholly under a later opaque graphic
  int liveFrames = 0;   // new frames of live pictures drawn into their textures
  bool cleared = false;  // DrawFrame cleared the frame (false: an opaque graphic covers it all)
  bool partial = false;  // DrawFrame drew only the changed rect `damage`
  SDL_Rect damage{0, 0, 0, 0};
};

class CanvasRenderer {
 public:
  CanvasRenderer(FontLibrary& fonts, TextRasterizer& rasterizer);
  ~CanvasRenderer();
  CanvasRenderer(const CanvasRenderer&) = delete;
  CanvasRenderer& operator=(const CanvasRenderer&) = delete;

  // Draws `root` and its subtree over what the surface holds; the surface's logical height flips
  // y (the scene's y is up).
  void Draw(const Node& root, DrawSurface& surface);
  // A whole frame: the surface cleared to `background` (unless an opaque graphic covers all of
  // it), then `root` drawn. When the surface still holds this renderer's previous frame, only
  // the rect where graphics changed (appeared, went, moved or changed) is cleared and drawn
  // again, clipped to it; the rest of the frame is left as it was.
  void DrawFrame(const Node& root, DrawSurface& surface, Color background);
  // The next DrawFrame on `surface` draws the whole frame (pixels changed that no graphic shows,
  // such as a texture written in place).
  void Forget(const DrawSurface& surface);
  const RenderStats& Stats() const { return stats_; }
  const TextLayoutCache& Layouts() const { return layouts_; }

 private:
  // One graphic to draw, collected in draw order before anything is drawn.
  struct Item {
    const Node* node = nullptr;
    const Image* image = nullptr;  // an image, or else
    const Text* text = nullptr;    // a text
    float alpha = 1;
    std::optional<SDL_Rect> clip;
    SDL_Rect covers{0, 0, 0, 0};  // display pixels it may touch (w 0: unknown, never hidden)
    SDL_Rect hides{0, 0, 0, 0};   // display pixels it paints opaquely (w 0: none)
    bool opaque = false;          // drawn without blending
    uint64_t key = 0;             // what and where it draws: equal keys, equal pixels
  };
  // The changed rect between the previous frame on this surface and the items collected now;
  // empty when none changed, nullopt when the whole frame must be drawn.
  std::optional<SDL_Rect> Damage(Color background);
  void Remember(Color background);
  void Render(const Node& root, DrawSurface& surface, std::optional<Color> background);
  void Collect(const Node& node, float alpha, std::optional<SDL_Rect> clip);
  // Marks the items wholly under a later opaque one; true when the first `hides` the display.
  bool Occlude();
  // True when the image paints every pixel it touches opaquely (unturned, opaque colour and
  // picture, whole fill); `hides` gets the display pixels surely under it.
  bool OpaqueArea(const Node& node, const Image& image, float alpha, const std::optional<SDL_Rect>& clip,
                  SDL_Rect& hides);
  void DrawImage(const Node& node, const Image& image, float alpha, bool opaque);
  void DrawLive(const Node& node, const Image& image, const Picture& picture, const Rect& rect, float alpha,
                bool opaque);
  // The texture of a live picture drawn by `image` at `w` x `h`, its producer's newest frame drawn
  // into it when that moved; `cw` x `ch` gets the size of the frame it holds (an older size when
  // a new one could not be drawn). Null when there is nothing to show.
  SDL_Texture* LiveTexture(const Image& image, const Picture& picture, int w, int h, int& cw, int& ch);
  // Gives up the live textures of this surface that the frame just collected does not show.
  void DropLive(bool all);
  void DrawText(const Node& node, const Text& text, float alpha);
  void Submit(const FillMesh& mesh, const Affine2& world, SDL_Texture* texture, Color color, bool opaque = false,
              uint64_t serial = 0);
  // The software renderer's fast path for unturned textured quads; false when it does not apply.
  bool CopyAxisAligned(const FillMesh& mesh, const Affine2& world, SDL_Texture* texture, SDL_Color color,
                       uint64_t serial);
  // The software renderer scales a picture on every copy (through a temporary surface when it
  // blends); a picture drawn at the same size again is kept scaled to that size. Made the second
  // time a size is asked for, so a size that changes every frame (a growing tile) is not kept;
  // one size per picture, dropped after two seconds unused, at most kScaledBudget bytes in all
  // (resident size matters more than the last milliseconds). Null: draw it scaled.
  SDL_Texture* ScaledCopy(uint64_t serial, SDL_Texture* source, int w, int h);
  void DropScaled(bool all);
  SDL_Texture* TextureOf(const Picture& picture);
  // The display rect (SDL coordinates) of the axis-aligned bounds of the node's corners.
  SDL_Rect ClipOf(const Node& node) const;
  bool Visible(const Node& node) const;
  void ApplyClip();

  FontLibrary& fonts_;
  TextRasterizer& rasterizer_;
  DrawSurface* surface_ = nullptr;
  float height_ = 0;
  bool software_ = false;
  std::optional<SDL_Rect> clip_;
  std::optional<SDL_Rect> appliedClip_;
  bool clipApplied_ = false;
  RenderStats stats_;
  TextLayoutCache layouts_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<Item> items_;
  std::vector<char> hidden_;
  struct Scaled {
    uint64_t surface = 0;
    uint64_t serial = 0;
    int w = 0, h = 0;
    SDL_Texture* texture = nullptr;  // null until asked for a second time
    std::weak_ptr<const void> life;  // the surface's renderer
    uint64_t lastFrame = 0;
  };
  static constexpr size_t kScaledBudget = size_t{4} << 20;
  std::vector<Scaled> scaled_;
  size_t scaledBytes_ = 0;
  struct Live {
    uint64_t surface = 0;
    const Image* image = nullptr;
    const LivePixels* key = nullptr;
    std::weak_ptr<LivePixels> producer;
    std::weak_ptr<const void> life;  // the surface's renderer
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;     // the frame it holds
    uint64_t frame = 0;   // the producer's serial drawn into it
    uint64_t lastFrame = 0;
  };
  std::vector<Live> live_;
  struct LastFrame {
    uint64_t surface = 0;
    uint64_t frameStarts = 0;  // the surface's count right after that frame started
    Color background;
    std::vector<std::pair<uint64_t, SDL_Rect>> items;  // key and covered rect, in draw order
  };
  std::vector<LastFrame> last_;
  uint64_t frame_ = 0;
};

}  // namespace mirel
