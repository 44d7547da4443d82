#include "platform/render/CanvasRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/render/TextLayout.h"
#include "platform/scene/Image.h"
#include "platform/scene/OpacityGroup.h"
#include "platform/scene/RectMask.h"
#include "platform/scene/RichText.h"
#include "platform/scene/Text.h"

namespace mirel {

namespace {
Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

bool SameClip(const std::optional<SDL_Rect>& a, const std::optional<SDL_Rect>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || (a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h);
}

// An unturned, unscaled transform: texts are snapped to whole pixels there so they stay crisp.
bool IsPlainTranslation(const Affine2& m) {
  return std::fabs(m.a - 1) < 1e-4f && std::fabs(m.d - 1) < 1e-4f && std::fabs(m.b) < 1e-4f &&
         std::fabs(m.c) < 1e-4f;
}
}  // namespace

CanvasRenderer::CanvasRenderer(FontLibrary& fonts, TextRasterizer& rasterizer)
    : fonts_(fonts), rasterizer_(rasterizer) {}

void CanvasRenderer::Draw(const Node& root, DrawSurface& surface) {
  surface_ = &surface;
  height_ = surface.LogicalSize().y;
  software_ = surface.RendererName() == "software";
  stats_ = {};
  clip_.reset();
  appliedClip_.reset();
  clipApplied_ = false;
  SDL_RenderSetClipRect(surface.Renderer(), nullptr);
  DrawNode(root, 1.0f, std::nullopt);
  SDL_RenderSetClipRect(surface.Renderer(), nullptr);
  surface_ = nullptr;
}

void CanvasRenderer::DrawNode(const Node& node, float alpha, std::optional<SDL_Rect> clip) {
  if (!node.ActiveSelf() || node.IsDestroyed()) return;
  ++stats_.nodes;
  for (auto* group : node.GetComponents<OpacityGroup>())
    if (group->Enabled()) alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
  if (alpha <= 0.0f) return;

  clip_ = clip;
  uint32_t kinds = node.ComponentKinds();
  if (kinds & kKindImage)
    for (auto* image : node.GetComponents<Image>())
      if (image->Enabled()) DrawImage(node, *image, alpha);
  if (kinds & kKindText)
    for (auto* text : node.GetComponents<Text>())
      if (text->Enabled()) DrawText(node, *text, alpha);

  std::optional<SDL_Rect> childClip = clip;
  if (kinds & kKindRectMask) {
    bool masked = false;
    for (auto* mask : node.GetComponents<RectMask>()) masked = masked || mask->Enabled();
    if (masked) {
      SDL_Rect own = ClipOf(node);
      if (childClip) {
        SDL_Rect both{};
        if (!SDL_IntersectRect(&*childClip, &own, &both)) return;  // nothing of the subtree shows
        childClip = both;
      } else {
        childClip = own;
      }
      if (childClip->w <= 0 || childClip->h <= 0) return;
    }
  }
  for (int i = 0; i < node.ChildCount(); ++i) DrawNode(*node.Child(i), alpha, childClip);
}

SDL_Rect CanvasRenderer::ClipOf(const Node& node) const {
  Rect r = node.WorldRect();
  int left = static_cast<int>(std::floor(r.x + 1e-3f));
  int right = static_cast<int>(std::ceil(r.XMax() - 1e-3f));
  int top = static_cast<int>(std::floor(height_ - r.YMax() + 1e-3f));
  int bottom = static_cast<int>(std::ceil(height_ - r.y - 1e-3f));
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

bool CanvasRenderer::Visible(const Node& node) const {
  SDL_Rect bounds = ClipOf(node);
  SDL_Rect area = clip_ ? *clip_ : SDL_Rect{0, 0, surface_->Width(), surface_->Height()};
  SDL_Rect both{};
  // A zero-size node can still draw overflowing text, so only cull what has an area.
  if (bounds.w == 0 || bounds.h == 0) return true;
  return SDL_IntersectRect(&bounds, &area, &both) == SDL_TRUE;
}

void CanvasRenderer::ApplyClip() {
  if (clipApplied_ && SameClip(appliedClip_, clip_)) return;
  SDL_RenderSetClipRect(surface_->Renderer(), clip_ ? &*clip_ : nullptr);
  appliedClip_ = clip_;
  clipApplied_ = true;
}

SDL_Texture* CanvasRenderer::TextureOf(const Picture& picture) {
  if (picture.Empty()) return nullptr;
  if (auto known = picture.FindTexture(surface_->Id())) return static_cast<SDL_Texture*>(known.get());
  SDL_Renderer* renderer = surface_->Renderer();
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                           picture.Width(), picture.Height());
  if (!texture) {
    Log::Error("picture {} ({} x {}) cannot be uploaded: {}", picture.Source(), picture.Width(),
               picture.Height(), SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(texture, nullptr, picture.Pixels().data(), picture.Width() * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  std::weak_ptr<const void> life = surface_->Life();
  // Destroying the renderer frees its textures; a slot that outlives it must not free again.
  std::shared_ptr<void> handle(texture, [life](void* t) {
    if (!life.expired()) SDL_DestroyTexture(static_cast<SDL_Texture*>(t));
  });
  picture.StoreTexture(surface_->Id(), life, handle);
  ++stats_.uploads;
  return texture;
}

void CanvasRenderer::Submit(const FillMesh& mesh, const Affine2& world, SDL_Texture* texture, Color color) {
  if (mesh.indices.empty()) return;
  SDL_Color c{Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
  if (c.a == 0) return;
  vertices_.clear();
  for (const FillVertex& v : mesh.vertices) {
    Vec2 p = world.Apply(v.position);
    vertices_.push_back({{p.x, height_ - p.y}, c, {v.uv.x, v.uv.y}});
  }
  ApplyClip();
  SDL_Renderer* renderer = surface_->Renderer();
  if (software_ && texture && CopyAxisAligned(mesh, world, texture, c)) {
    // done: an unturned picture is a plain (scaled) blit in the software renderer
  } else if (software_ && texture) {
    // SDL's software renderer reads pairs of textured triangles that look like an axis-aligned
    // rect as one blit, and then gets turned texture coordinates wrong. Triangles submitted one
    // at a time stay on its triangle path, which maps them exactly.
    for (size_t k = 0; k + 2 < mesh.indices.size(); k += 3)
      SDL_RenderGeometry(renderer, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                         mesh.indices.data() + k, 3);
  } else {
    SDL_RenderGeometry(renderer, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                       mesh.indices.data(), static_cast<int>(mesh.indices.size()));
  }
  ++stats_.batches;
}

bool CanvasRenderer::CopyAxisAligned(const FillMesh& mesh, const Affine2& world, SDL_Texture* texture,
                                     SDL_Color color) {
  if (mesh.vertices.size() != 4 || mesh.indices.size() != 6) return false;
  if (std::fabs(world.b) > 1e-5f || std::fabs(world.c) > 1e-5f || world.a <= 0 || world.d <= 0) return false;
  int tw = 0, th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f, u0 = 1, v0 = 1, u1 = 0, v1 = 0;
  for (const SDL_Vertex& v : vertices_) {
    x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    u0 = std::min(u0, v.tex_coord.x), u1 = std::max(u1, v.tex_coord.x);
    v0 = std::min(v0, v.tex_coord.y), v1 = std::max(v1, v.tex_coord.y);
  }
  SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)), 0, 0};
  src.w = static_cast<int>(std::lround(u1 * tw)) - src.x;
  src.h = static_cast<int>(std::lround(v1 * th)) - src.y;
  if (src.w <= 0 || src.h <= 0) return true;  // nothing of the picture shows
  SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture, color.a);
  SDL_RenderCopyF(surface_->Renderer(), texture, &src, &dst);
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  return true;
}

void CanvasRenderer::DrawImage(const Node& node, const Image& image, float alpha) {
  if (!Visible(node)) {
    ++stats_.skipped;
    return;
  }
  Rect rect = node.LocalRect();
  const Picture* picture = image.sprite.get();
  if (picture && image.preserveAspect)
    rect = FillGeometry::PreserveAspect(rect, static_cast<float>(picture->Width()),
                                        static_cast<float>(picture->Height()));
  SDL_Texture* texture = picture ? TextureOf(*picture) : nullptr;
  Color color = image.color;
  color.a *= alpha;
  Submit(FillGeometry::Build(rect, FillGeometry::FromImage(image)), node.WorldMatrix(), texture, color);
  ++stats_.images;
}

void CanvasRenderer::DrawText(const Node& node, const Text& text, float alpha) {
  if (text.text.empty() || !fonts_.Ready()) return;
  // Overflowing text may show outside its rect, so only contained texts are culled by it.
  bool contained = text.horizontalOverflow == HorizontalWrap::Wrap && text.verticalOverflow == VerticalWrap::Truncate;
  if (contained && !Visible(node)) {
    ++stats_.skipped;
    return;
  }
  Rect rect = node.LocalRect();
  float wrap = text.horizontalOverflow == HorizontalWrap::Wrap ? rect.width : 0.0f;
  const TextBlock& block = layouts_.Get(fonts_, text, wrap);
  if (block.lines.empty()) return;

  // Lines that do not fit the rect are left out when truncating (the first line always shows).
  size_t shown = block.lines.size();
  float blockHeight = block.size.y;
  if (text.verticalOverflow == VerticalWrap::Truncate) {
    float used = 0;
    shown = 0;
    for (const auto& line : block.lines) {
      if (shown > 0 && used + line.height > rect.height + 0.5f) break;
      used += line.height;
      ++shown;
    }
    blockHeight = used;
  }

  Affine2 world = node.WorldMatrix();
  bool snap = IsPlainTranslation(world);
  float fx = AnchorFractionX(text.alignment);
  float fy = AnchorFractionFromTop(text.alignment);
  float top = rect.YMax() - (rect.height - blockHeight) * fy;
  for (size_t l = 0; l < shown; ++l) {
    const TextLine& line = block.lines[l];
    float left = rect.x + (rect.width - line.width) * fx;
    for (const TextPiece& piece : line.pieces) {
      PicturePtr raster = rasterizer_.Rasterize({piece.text, piece.face, text.fontStyle, piece.pixelSize});
      if (!raster || raster->Empty()) continue;
      SDL_Texture* texture = TextureOf(*raster);
      if (!texture) continue;
      float w = static_cast<float>(raster->Width()), h = static_cast<float>(raster->Height());
      float x = left + piece.x;
      float y = top - (line.baseline - piece.ascent);
      if (snap) {
        // Whole display pixels for the top-left corner.
        x += std::round(world.tx + x) - (world.tx + x);
        y += std::round(world.ty + y) - (world.ty + y);
      }
      FillMesh quad = FillGeometry::Build({x, y - h, w, h}, {});
      Color color = piece.color;
      color.a *= alpha;
      Submit(quad, world, texture, color);
    }
    top -= line.height;
  }
  ++stats_.texts;
}

}  // namespace mirel
