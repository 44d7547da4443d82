#include "platform/render/CanvasRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/log/Log.h"
#include "platform/render/TextLayout.h"
#include "platform/scene/Image.h"
#include "platform/scene/OpacityGroup.h"
#include "platform/scene/RectMask.h"
#include "platform/scene/RichText.h"
#include "platform/scene/SceneFingerprint.h"
#include "platform/scene/Text.h"

namespace mirel {

namespace {
// Rounds to the nearest step after clamping, so 0.5 becomes 128 and anything above 1 stays 255.
// The opacity tests below rely on this rounding: what counts is the byte that reaches SDL, not the
// float.
Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Two absent clips are equal, but an absent clip differs from any rect, even one spanning the
// whole display.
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

CanvasRenderer::~CanvasRenderer() {
  DropScaled(true);
  DropLive(true);
}

void CanvasRenderer::DropLive(bool all) {
  const uint64_t surface = surface_ ? surface_->Id() : 0;
  auto drop = [&](const Live& e) {
    const bool gone = e.producer.expired() || e.life.expired();
    if (!all && !gone && (e.surface != surface || e.lastFrame == frame_)) return false;
    if (e.texture && !e.life.expired()) SDL_DestroyTexture(e.texture);
    return true;
  };
  live_.erase(std::remove_if(live_.begin(), live_.end(), drop), live_.end());
}

// Removes scaled copies not requested for 120 frames, or all of them. Render calls it when frame_
// is a multiple of 60, so a copy last used in frame 100 survives the sweep at 180 (220 >= 180) and
// goes at 240.
void CanvasRenderer::DropScaled(bool all) {
  const uint64_t unusedFor = 120;  // frames: two seconds at 60 a second
  auto drop = [&](const Scaled& e) {
    if (!all && e.lastFrame + unusedFor >= frame_) return false;
    // Entries without a texture are only notes that a size was asked for and were never counted in
    // scaledBytes_. When the renderer is already gone its textures went with it, so just the byte
    // count is corrected.
    if (e.texture) {
      if (!e.life.expired()) SDL_DestroyTexture(e.texture);
      scaledBytes_ -= size_t(e.w) * e.h * 4;
    }
    return true;
  };
  scaled_.erase(std::remove_if(scaled_.begin(), scaled_.end(), drop), scaled_.end());
}

// Returns a copy of the picture resampled to w x h, or null when the caller should scale from the
// source itself. The result belongs to scaled_; callers must not destroy it.
SDL_Texture* CanvasRenderer::ScaledCopy(uint64_t serial, SDL_Texture* source, int w, int h) {
  const uint64_t surface = surface_->Id();
  auto it = std::find_if(scaled_.begin(), scaled_.end(), [&](const Scaled& e) {
    return e.serial == serial && e.surface == surface && e.w == w && e.h == h;
  });
  // The first request for a size only records it; a texture is made when the same size is asked
  // for again. A picture being tweened through a new size each frame therefore never pays for
  // copies that would be used once.
  if (it == scaled_.end()) {
    scaled_.push_back({surface, serial, w, h, nullptr, surface_->Life(), frame_});
    return nullptr;
  }
  // Refreshed before any of the returns below, so a size still in demand is not swept even while
  // the budget keeps it from getting a texture.
  it->lastFrame = frame_;
  if (it->texture || it->life.expired()) return it->life.expired() ? nullptr : it->texture;
  // One kept size per picture: a picture that settles at a new size (a tile grown by its focus
  // tween) gives up the copy of its old one.
  for (Scaled& other : scaled_) {
    if (&other == &*it || other.serial != serial || other.surface != surface || !other.texture) continue;
    if (!other.life.expired()) SDL_DestroyTexture(other.texture);
    scaledBytes_ -= size_t(other.w) * other.h * 4;
    other.texture = nullptr;
  }
  // Four bytes per pixel: a 200 x 300 copy counts as 240000. The old size was released just above,
  // so its bytes are available to this one. Over budget, the entry stays without a texture and
  // later requests try again.
  const size_t bytes = size_t(w) * h * 4;
  if (scaledBytes_ + bytes > kScaledBudget) return nullptr;
  SDL_Renderer* renderer = surface_->Renderer();
  SDL_Texture* out = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!out) return nullptr;
  // The copy is rendered on the GPU or software target in mid-frame, so the current target is
  // saved here and put back before returning.
  SDL_Texture* previous = SDL_GetRenderTarget(renderer);
  SDL_SetRenderTarget(renderer, out);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  // Starts from fully transparent pixels, since a new target texture has undefined content.
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
  SDL_RenderClear(renderer);
  // Submit may have switched the source to no blending for an opaque draw, so its present mode is
  // saved and restored instead of assuming the usual one.
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(source, &mode);
  SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);  // the pixels as they are, alpha too
  SDL_RenderCopy(renderer, source, nullptr, nullptr);
  SDL_SetTextureBlendMode(source, mode);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderTarget(renderer, previous);
  clipApplied_ = false;  // the target switch reset the clip
  SDL_SetTextureBlendMode(out, SDL_BLENDMODE_BLEND);
  // Carries the opaque mark set in TextureOf over to the copy.
  SDL_SetTextureUserData(out, SDL_GetTextureUserData(source));
  it->texture = out;
  scaledBytes_ += bytes;
  return out;
}

// Without a background the surface is neither cleared nor compared with its previous frame: the
// graphics are drawn over whatever it holds, and nothing is remembered for later.
void CanvasRenderer::Draw(const Node& root, DrawSurface& surface) { Render(root, surface, std::nullopt); }

void CanvasRenderer::DrawFrame(const Node& root, DrawSurface& surface, Color background) {
  Render(root, surface, background);
}

void CanvasRenderer::Render(const Node& root, DrawSurface& surface, std::optional<Color> background) {
  surface_ = &surface;
  height_ = surface.LogicalSize().y;
  software_ = surface.RendererName() == "software";
  stats_ = {};
  items_.clear();
  if (++frame_ % 60 == 0) DropScaled(false);
  clip_.reset();
  Collect(root, 1.0f, std::nullopt);
  // The live pictures this frame shows keep their textures (also those drawn again only where
  // the frame changed); the others go at the end of the frame.
  for (const Item& item : items_) {
    if (!item.image || !item.image->sprite || !item.image->sprite->Producer()) continue;
    for (Live& e : live_)
      if (e.surface == surface.Id() && e.image == item.image) e.lastFrame = frame_;
  }
  bool covered = Occlude();
  std::optional<SDL_Rect> damage = background ? Damage(*background) : std::nullopt;
  SDL_Renderer* renderer = surface.Renderer();
  if (damage) {
    stats_.partial = true;
    stats_.damage = *damage;
    surface.Begin();
    if (damage->w > 0 && damage->h > 0) {
      auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
      SDL_RenderSetClipRect(renderer, &*damage);
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer, byte(background->r), byte(background->g), byte(background->b), byte(background->a));
      SDL_RenderFillRect(renderer, &*damage);
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }
  } else if (background && !covered) {
    surface.Clear(*background);
    stats_.cleared = true;
  } else {
    surface.Begin();
  }
  if (background) Remember(*background);
  clip_.reset();
  appliedClip_.reset();
  clipApplied_ = false;
  SDL_RenderSetClipRect(renderer, nullptr);
  for (size_t i = 0; i < items_.size(); ++i) {
    if (hidden_[i]) continue;
    const Item& item = items_[i];
    clip_ = item.clip;
    if (damage) {
      // Only what lies in the changed rect, clipped to it.
      if (damage->w <= 0 || damage->h <= 0) break;
      if (item.covers.w > 0 && item.covers.h > 0 && !SDL_HasIntersection(&item.covers, &*damage)) continue;
      SDL_Rect both{0, 0, 0, 0};
      if (item.clip && !SDL_IntersectRect(&*item.clip, &*damage, &both)) continue;
      clip_ = item.clip ? both : *damage;
    }
    if (item.image) DrawImage(*item.node, *item.image, item.alpha, item.opaque);
    else DrawText(*item.node, *item.text, item.alpha);
  }
  SDL_RenderSetClipRect(renderer, nullptr);
  DropLive(false);
  items_.clear();
  surface_ = nullptr;
}

// Returns the rect that must be redrawn, an empty rect when nothing changed, or nothing when the
// whole frame has to be drawn.
std::optional<SDL_Rect> CanvasRenderer::Damage(Color background) {
  auto last = std::find_if(last_.begin(), last_.end(), [&](const LastFrame& f) { return f.surface == surface_->Id(); });
  if (last == last_.end() || last->frameStarts != surface_->FrameStarts() || !(last->background == background))
    return std::nullopt;  // the target does not hold this renderer's previous frame
  const auto& before = last->items;
  // The same graphics at the start and at the end of the draw order are unchanged; whatever lies
  // between, in the previous frame or in this one, is redrawn.
  size_t head = 0;
  while (head < before.size() && head < items_.size() && before[head].first == items_[head].key) ++head;
  // The tail may not reach back into the head, or an item would be counted twice. With A B C
  // before and A X C now, head and tail are both 1 and the damage is the union of B and X. With A
  // C before, only X contributes.
  size_t tail = 0;
  while (tail < before.size() - head && tail < items_.size() - head &&
         before[before.size() - 1 - tail].first == items_[items_.size() - 1 - tail].key)
    ++tail;
  SDL_Rect damage{0, 0, 0, 0};
  bool any = false;
  auto add = [&](const SDL_Rect& r) {
    if (r.w <= 0 || r.h <= 0) return false;  // an unknown extent: draw it all
    if (!any) damage = r;
    else SDL_UnionRect(&damage, &r, &damage);
    any = true;
    return true;
  };
  // The old places matter as much as the new ones: a graphic that moved or vanished leaves pixels
  // behind that have to be repainted.
  for (size_t i = head; i < before.size() - tail; ++i)
    if (!add(before[i].second)) return std::nullopt;
  for (size_t i = head; i < items_.size() - tail; ++i)
    if (!add(items_[i].covers)) return std::nullopt;
  SDL_Rect all{0, 0, surface_->Width(), surface_->Height()};
  // Changes wholly outside the display leave nothing to repaint. The intersection also keeps
  // off-screen parts from inflating the area test below.
  if (any && !SDL_IntersectRect(&damage, &all, &damage)) damage = {0, 0, 0, 0};
  // A change over most of the display is drawn whole: cheaper than clipping every graphic.
  if (int64_t{damage.w} * damage.h * 4 > int64_t{all.w} * all.h * 3) return std::nullopt;
  return damage;
}

// Drops the remembered frame, so the next DrawFrame on this surface finds no match in Damage and
// draws everything.
void CanvasRenderer::Forget(const DrawSurface& surface) {
  last_.erase(std::remove_if(last_.begin(), last_.end(), [&](const LastFrame& f) { return f.surface == surface.Id(); }),
              last_.end());
}

// Stores keys and extents only, not node pointers, so nodes may be destroyed between frames.
// Occluded items are stored too, keeping the list comparable with the next one.
void CanvasRenderer::Remember(Color background) {
  auto last = std::find_if(last_.begin(), last_.end(), [&](const LastFrame& f) { return f.surface == surface_->Id(); });
  if (last == last_.end()) last = last_.insert(last_.end(), LastFrame{});
  last->surface = surface_->Id();
  last->frameStarts = surface_->FrameStarts();
  last->background = background;
  last->items.clear();
  for (const Item& item : items_) last->items.emplace_back(item.key, item.covers);
}

namespace {
// Disjoint rects give a zero-size result, not a negative one; users of covers and hides test for
// width and height above zero.
SDL_Rect Intersection(const SDL_Rect& a, const std::optional<SDL_Rect>& clip) {
  if (!clip) return a;
  SDL_Rect both{0, 0, 0, 0};
  if (!SDL_IntersectRect(&a, &*clip, &both)) return {0, 0, 0, 0};
  return both;
}

// Right and bottom edges are exclusive, and a rect contains itself.
bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// Where and how a graphic draws: node, world matrix, rect, opacity, clip and its own fields.
uint64_t KeyOf(const Node& node, uint64_t graphic, float alpha, const std::optional<SDL_Rect>& clip) {
  // The node's address is part of the key, so two nodes with identical graphics stay distinct in
  // the draw order.
  uint64_t h = graphic ^ (reinterpret_cast<uintptr_t>(&node) * 0x9e3779b97f4a7c15ULL);
  auto mix = [&h](uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    h *= 0xff51afd7ed558ccdULL;
  };
  auto bits = [](float f) {
    uint32_t b = 0;
    std::memcpy(&b, &f, sizeof b);
    return uint64_t{b};
  };
  Affine2 w = node.WorldMatrix();
  Rect r = node.LocalRect();
  // Floats are hashed by their bits, so the smallest change in position or opacity yields a new
  // key and a redraw.
  for (float f : {w.a, w.b, w.c, w.d, w.tx, w.ty, r.x, r.y, r.width, r.height, alpha}) mix(bits(f));
  // The casts to 32 bits keep a negative y or height from spreading its sign over the other half
  // of the packed value.
  if (clip) mix(uint64_t(uint32_t(clip->x)) << 32 | uint32_t(clip->y)), mix(uint64_t(uint32_t(clip->w)) << 32 | uint32_t(clip->h));
  return h;
}

// A picture every pixel of which is opaque: drawn without blending and hides what lies under it.
bool PictureOpaque(const Picture& picture) {
  // Alpha is the fourth byte of each pixel. This reads the whole picture in the worst case, which
  // is why TextureOf does it once per upload and keeps the answer on the texture.
  const auto& px = picture.Pixels();
  for (size_t i = 3; i < px.size(); i += 4)
    if (px[i] != 255) return false;
  return true;
}
}  // namespace

void CanvasRenderer::Collect(const Node& node, float alpha, std::optional<SDL_Rect> clip) {
  if (!node.ActiveSelf() || node.IsDestroyed()) return;
  ++stats_.nodes;
  for (auto* group : node.GetComponents<OpacityGroup>())
    if (group->Enabled()) alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
  if (alpha <= 0.0f) return;

  // Visible reads clip_, and the walk through earlier siblings has left theirs in it.
  clip_ = clip;
  uint32_t kinds = node.ComponentKinds();
  if (kinds & kKindImage)
    for (auto* image : node.GetComponents<Image>()) {
      if (!image->Enabled()) continue;
      if (!Visible(node)) {
        ++stats_.skipped;
        continue;
      }
      Item item{&node, image, nullptr, alpha, clip, Intersection(ClipOf(node), clip), {0, 0, 0, 0}, false, 0};
      item.opaque = OpaqueArea(node, *image, alpha, clip, item.hides);
      item.key = KeyOf(node, GraphicFingerprint(*image), alpha, clip);
      items_.push_back(item);
    }
  if (kinds & kKindText)
    for (auto* text : node.GetComponents<Text>()) {
      if (!text->Enabled() || text->text.empty()) continue;
      // Overflowing text may show outside its rect, so only contained texts are culled by it.
      bool contained =
          text->horizontalOverflow == HorizontalWrap::Wrap && text->verticalOverflow == VerticalWrap::Truncate;
      if (contained && !Visible(node)) {
        ++stats_.skipped;
        continue;
      }
      // Overflowing text can reach anywhere within its clip, so the clip is its extent. Without
      // one the extent is unknown, written as a zero rect: such text is never treated as occluded,
      // and a change to it forces a full redraw.
      SDL_Rect covers = contained ? Intersection(ClipOf(node), clip) : clip ? *clip : SDL_Rect{0, 0, 0, 0};
      items_.push_back({&node, nullptr, text, alpha, clip, covers, {0, 0, 0, 0}, false,
                        KeyOf(node, GraphicFingerprint(*text), alpha, clip)});
    }

  // A mask narrows the clip for children only; the node's own graphics were collected above with
  // the inherited one.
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
  for (int i = 0; i < node.ChildCount(); ++i) Collect(*node.Child(i), alpha, childClip);
}

bool CanvasRenderer::OpaqueArea(const Node& node, const Image& image, float alpha,
                                const std::optional<SDL_Rect>& clip, SDL_Rect& hides) {
  hides = {0, 0, 0, 0};
  if (Byte(image.color.a * alpha) != 255) return false;
  if (image.type == ImageType::Filled && image.fillAmount < 1.0f) return false;
  const Picture* picture = image.sprite.get();
  if (picture && !picture->Empty() && picture->Producer()) {
    // A live frame is opaque wherever it is drawn: its shown rect (fitted with its aspect).
    Affine2 world = node.WorldMatrix();
    if (std::fabs(world.b) > 1e-5f || std::fabs(world.c) > 1e-5f || world.a <= 0 || world.d <= 0) return false;
    if (image.type != ImageType::Simple) return false;
    Rect r = node.LocalRect();
    if (image.preserveAspect)
      r = FillGeometry::PreserveAspect(r, static_cast<float>(picture->Width()), static_cast<float>(picture->Height()));
    const Vec2 a = world.Apply({r.x, r.y});
    const Vec2 b = world.Apply({r.XMax(), r.YMax()});
    // The pixels DrawLive surely covers (it rounds each edge to the nearest pixel).
    const int left = static_cast<int>(std::ceil(a.x - 0.5f + 1e-3f));
    const int right = static_cast<int>(std::floor(b.x + 0.5f - 1e-3f));
    const int top = static_cast<int>(std::ceil(height_ - b.y - 0.5f + 1e-3f));
    const int bottom = static_cast<int>(std::floor(height_ - a.y + 0.5f - 1e-3f));
    if (right > left && bottom > top) hides = Intersection({left, top, right - left, bottom - top}, clip);
    return true;
  }
  if (picture && !picture->Empty()) {
    if (image.preserveAspect) return false;
    SDL_Texture* texture = TextureOf(*picture);
    if (texture && !SDL_GetTextureUserData(texture)) return false;  // has see-through pixels
  }
  Affine2 world = node.WorldMatrix();
  if (std::fabs(world.b) > 1e-5f || std::fabs(world.c) > 1e-5f || world.a <= 0 || world.d <= 0) return false;
  // Whole display pixels inside the graphic. An edge that falls between pixels gives up one more
  // pixel: the renderers round fractional edges their own way.
  Rect r = node.WorldRect();
  auto inward = [](float edge, int direction) {
    float whole = std::round(edge);
    if (std::fabs(edge - whole) < 1e-3f) return static_cast<int>(whole);
    return static_cast<int>(direction > 0 ? std::ceil(edge) : std::floor(edge)) + direction;
  };
  int left = inward(r.x, 1);
  int right = inward(r.XMax(), -1);
  int top = inward(height_ - r.YMax(), 1);
  int bottom = inward(height_ - r.y, -1);
  if (right > left && bottom > top) hides = Intersection({left, top, right - left, bottom - top}, clip);
  return true;
}

// Walks from the top-most item down, testing each one before adding its own area, so nothing hides
// itself. An item must lie inside a single occluder; two that cover it only together do not count.
bool CanvasRenderer::Occlude() {
  hidden_.assign(items_.size(), 0);
  // The opaque areas met so far walking down from the top-most graphic; a few large ones do the
  // work (a page's background, a panel), so the list stays short.
  constexpr size_t kMaxOccluders = 16;
  SDL_Rect occluders[kMaxOccluders];
  size_t count = 0;
  for (size_t i = items_.size(); i-- > 0;) {
    const Item& item = items_[i];
    if (item.covers.w > 0 && item.covers.h > 0) {
      bool under = false;
      for (size_t k = 0; k < count && !under; ++k) under = Contains(occluders[k], item.covers);
      if (under) {
        hidden_[i] = 1;
        ++stats_.occluded;
        continue;
      }
    }
    if (item.hides.w <= 0 || item.hides.h <= 0) continue;
    if (count < kMaxOccluders) {
      occluders[count++] = item.hides;
    } else {
      // With the list full, a larger area replaces the smallest. Losing an occluder can only cause
      // extra drawing, never a missing graphic.
      size_t smallest = 0;
      for (size_t k = 1; k < count; ++k)
        if (occluders[k].w * occluders[k].h < occluders[smallest].w * occluders[smallest].h) smallest = k;
      if (item.hides.w * item.hides.h > occluders[smallest].w * occluders[smallest].h) occluders[smallest] = item.hides;
    }
  }
  SDL_Rect all{0, 0, surface_->Width(), surface_->Height()};
  for (size_t k = 0; k < count; ++k)
    if (Contains(occluders[k], all)) return true;
  return false;
}

// Rounds outward to whole display pixels, the opposite of OpaqueArea, so the rect never loses a
// partly covered pixel beyond the small tolerance. A left edge at 9.9995 gives 10 and a right edge
// at 20.3 gives 21. With a height of 720, scene y from 100 to 150 becomes rows 570 to 620.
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

// Skips the SDL call when the wanted clip is already set. Code that changes the clip or the render
// target elsewhere must reset clipApplied_.
void CanvasRenderer::ApplyClip() {
  if (clipApplied_ && SameClip(appliedClip_, clip_)) return;
  SDL_RenderSetClipRect(surface_->Renderer(), clip_ ? &*clip_ : nullptr);
  appliedClip_ = clip_;
  clipApplied_ = true;
}

// Finds or creates the picture's texture for the current surface. Textures belong to one renderer,
// so each picture keeps them by surface id. Null means an empty picture or a failed upload.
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
  // The row pitch is the width times four, so the pixels must be tightly packed RGBA.
  SDL_UpdateTexture(texture, nullptr, picture.Pixels().data(), picture.Width() * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  // Any non-null user data marks a texture with no see-through pixel.
  static char opaqueMark = 0;
  SDL_SetTextureUserData(texture, PictureOpaque(picture) ? &opaqueMark : nullptr);
  std::weak_ptr<const void> life = surface_->Life();
  // Destroying the renderer frees its textures; a slot that outlives it must not free again.
  std::shared_ptr<void> handle(texture, [life](void* t) {
    if (!life.expired()) SDL_DestroyTexture(static_cast<SDL_Texture*>(t));
  });
  picture.StoreTexture(surface_->Id(), life, handle);
  ++stats_.uploads;
  return texture;
}

// Transforms a mesh to display coordinates and draws it by the route that suits the renderer. A
// serial of 0 keeps scaled copies out of play.
void CanvasRenderer::Submit(const FillMesh& mesh, const Affine2& world, SDL_Texture* texture, Color color,
                            bool opaque, uint64_t serial) {
  if (mesh.indices.empty()) return;
  SDL_Color c{Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
  if (c.a == 0) return;
  // Has to come before CopyAxisAligned, which passes the texture's blend mode on to a scaled copy.
  // The usual blending is restored at the end because the texture is shared by later draws.
  if (opaque) {
    // Nothing to blend: a plain copy (the software renderer fills or blits instead of blending).
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    else SDL_SetRenderDrawBlendMode(surface_->Renderer(), SDL_BLENDMODE_NONE);
  }
  vertices_.clear();
  for (const FillVertex& v : mesh.vertices) {
    Vec2 p = world.Apply(v.position);
    vertices_.push_back({{p.x, height_ - p.y}, c, {v.uv.x, v.uv.y}});
  }
  ApplyClip();
  SDL_Renderer* renderer = surface_->Renderer();
  if (software_ && texture && CopyAxisAligned(mesh, world, texture, c, serial)) {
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
  if (opaque) {
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    else SDL_SetRenderDrawBlendMode(surface_->Renderer(), SDL_BLENDMODE_BLEND);
  }
  ++stats_.batches;
}

// Returns false when the mesh is not an upright quad, leaving it to the triangle path. True means
// it has been dealt with, even if there was nothing to draw.
bool CanvasRenderer::CopyAxisAligned(const FillMesh& mesh, const Affine2& world, SDL_Texture* texture,
                                     SDL_Color color, uint64_t serial) {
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
  // Texture coordinates become whole texels: 0.25 to 0.75 across 64 texels gives x 16 and width
  // 32.
  SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)), 0, 0};
  src.w = static_cast<int>(std::lround(u1 * tw)) - src.x;
  src.h = static_cast<int>(std::lround(v1 * th)) - src.y;
  if (src.w <= 0 || src.h <= 0) return true;  // nothing of the picture shows
  SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
  const int dw = static_cast<int>(std::lround(dst.w)), dh = static_cast<int>(std::lround(dst.h));
  // Only a whole picture drawn at another size qualifies. A part of one, such as a partial fill,
  // is scaled straight from the source.
  if (serial != 0 && src.x == 0 && src.y == 0 && src.w == tw && src.h == th && dw > 0 && dh > 0 &&
      (dw != tw || dh != th)) {
    if (SDL_Texture* scaled = ScaledCopy(serial, texture, dw, dh)) {
      SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
      SDL_GetTextureBlendMode(texture, &mode);
      SDL_SetTextureBlendMode(scaled, mode);
      texture = scaled;
      // The copy already has the target size, so source and destination now match and the blit no
      // longer resamples.
      src = {0, 0, dw, dh};
      dst.w = static_cast<float>(dw);
      dst.h = static_cast<float>(dh);
      ++stats_.scaled;
    }
  }
  // A texture copy has no vertex colors, so the tint goes through the texture's modulation. It is
  // reset afterwards because the texture is cached, and ScaledCopy would otherwise bake the tint
  // into its copy.
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture, color.a);
  SDL_RenderCopyF(surface_->Renderer(), texture, &src, &dst);
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  return true;
}

void CanvasRenderer::DrawImage(const Node& node, const Image& image, float alpha, bool opaque) {
  Rect rect = node.LocalRect();
  const Picture* picture = image.sprite.get();
  if (picture && image.preserveAspect)
    rect = FillGeometry::PreserveAspect(rect, static_cast<float>(picture->Width()),
                                        static_cast<float>(picture->Height()));
  if (picture && picture->Producer()) {
    DrawLive(node, image, *picture, rect, alpha, opaque);
    ++stats_.images;
    return;
  }
  SDL_Texture* texture = picture ? TextureOf(*picture) : nullptr;
  Color color = image.color;
  color.a *= alpha;
  Submit(FillGeometry::Build(rect, FillGeometry::FromImage(image)), node.WorldMatrix(), texture, color, opaque,
         texture ? picture->Serial() : 0);
  ++stats_.images;
}

SDL_Texture* CanvasRenderer::LiveTexture(const Image& image, const Picture& picture, int w, int h, int& cw,
                                         int& ch) {
  LivePixels* producer = picture.Producer();
  const uint64_t surface = surface_->Id();
  auto it = std::find_if(live_.begin(), live_.end(), [&](const Live& e) {
    return e.surface == surface && e.image == &image && e.key == producer && !e.producer.expired() &&
           !e.life.expired();
  });
  if (it == live_.end()) {
    live_.push_back({surface, &image, producer, picture.ProducerPtr(), surface_->Life(), nullptr, 0, 0, 0, frame_});
    it = std::prev(live_.end());
  }
  Live& entry = *it;
  entry.lastFrame = frame_;
  const uint64_t serial = producer->FrameSerial();
  if (entry.texture && entry.w == w && entry.h == h && entry.frame == serial) {
    cw = w;
    ch = h;
    return entry.texture;
  }
  SDL_Renderer* renderer = surface_->Renderer();
  // A new frame, or a new size. Rows of whole 64-byte lines keep the producer's wide stores
  // aligned; only the first w columns are shown.
  SDL_Texture* texture = entry.texture && entry.w == w && entry.h == h ? entry.texture : nullptr;
  const bool fresh = texture == nullptr;
  if (fresh) {
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, (w + 15) & ~15, h);
    if (!texture) {
      Log::Error("video frame {} ({} x {}) has no texture: {}", picture.Source(), w, h, SDL_GetError());
      cw = entry.w;
      ch = entry.h;
      return entry.texture;
    }
  }
  void* pixels = nullptr;
  int pitch = 0;
  bool drawn = false;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
    drawn = producer->DrawInto(static_cast<uint8_t*>(pixels), static_cast<size_t>(pitch), w, h,
                               LivePixels::Order::Bgra);
    SDL_UnlockTexture(texture);
  }
  entry.frame = serial;  // tried once per frame of the producer, drawn or not
  if (!drawn) {
    // Nothing new to draw (the producer has no frame now): what the texture held stays shown.
    if (fresh) SDL_DestroyTexture(texture);
    cw = entry.w;
    ch = entry.h;
    return entry.texture;
  }
  ++stats_.liveFrames;
  if (fresh) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    entry.texture = texture;
    entry.w = w;
    entry.h = h;
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  }
  cw = entry.w;
  ch = entry.h;
  return texture;
}

void CanvasRenderer::DrawLive(const Node& node, const Image& image, const Picture& picture, const Rect& rect,
                              float alpha, bool opaque) {
  Color color = image.color;
  color.a *= alpha;
  const SDL_Color c{Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
  if (c.a == 0) return;
  const Affine2 world = node.WorldMatrix();
  const bool plain = std::fabs(world.b) <= 1e-5f && std::fabs(world.c) <= 1e-5f && world.a > 0 && world.d > 0;
  SDL_Renderer* renderer = surface_->Renderer();
  int cw = 0, ch = 0;
  if (!plain || image.type != ImageType::Simple) {
    // Turned or partly filled: drawn from a texture of the picture's own size through the
    // geometry path (rare for a video, so no effort to size it).
    SDL_Texture* texture = LiveTexture(image, picture, picture.Width(), picture.Height(), cw, ch);
    if (!texture) return;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    Submit(FillGeometry::Build(rect, FillGeometry::FromImage(image)), world, texture, color, false, 0);
    return;
  }
  const Vec2 a = world.Apply({rect.x, rect.y});
  const Vec2 b = world.Apply({rect.XMax(), rect.YMax()});
  const int left = static_cast<int>(std::lround(a.x));
  const int right = static_cast<int>(std::lround(b.x));
  const int top = static_cast<int>(std::lround(height_ - b.y));
  const int bottom = static_cast<int>(std::lround(height_ - a.y));
  const int w = right - left;
  const int h = bottom - top;
  if (w <= 0 || h <= 0) return;
  // At most a 4K frame, whatever the node's scale; larger rects draw it scaled.
  SDL_Texture* texture = LiveTexture(image, picture, std::min(w, 3840), std::min(h, 2160), cw, ch);
  if (!texture || cw <= 0 || ch <= 0) return;
  const SDL_Rect src{0, 0, cw, ch};
  const SDL_Rect dst{left, top, w, h};
  const bool copy = opaque && c.a == 255;
  SDL_SetTextureBlendMode(texture, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  ApplyClip();
  SDL_RenderCopy(renderer, texture, &src, &dst);
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  ++stats_.batches;
}

void CanvasRenderer::DrawText(const Node& node, const Text& text, float alpha) {
  if (text.text.empty() || !fonts_.Ready()) return;
  Rect rect = node.LocalRect();
  float wrap = text.horizontalOverflow == HorizontalWrap::Wrap ? rect.width : 0.0f;
  Affine2 world = node.WorldMatrix();
  bool snap = IsPlainTranslation(world);
  float fx = AnchorFractionX(text.alignment);
  float fy = AnchorFractionFromTop(text.alignment);

  // The display rows the text may show in (world y, up), when its transform is a plain move.
  const float viewTop = height_ - static_cast<float>(clip_ ? clip_->y : 0);
  const float viewBottom = height_ - static_cast<float>(clip_ ? clip_->y + clip_->h : static_cast<int>(height_));
  // How far down its lines are needed: a truncated text to the bottom of its rect; a long text
  // hanging from the top of its rect (a chapter in a scroller) to the bottom of what shows, so
  // only what is seen is laid out; else all of it.
  float needed = std::numeric_limits<float>::infinity();
  if (text.verticalOverflow == VerticalWrap::Truncate) needed = rect.height + 0.5f;
  else if (snap && fy == 0) needed = std::max(0.0f, world.ty + rect.YMax() - viewBottom);
  const TextBlock& block = layouts_.Get(fonts_, text, wrap, needed);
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

  float top = rect.YMax() - (rect.height - blockHeight) * fy;
  for (size_t l = 0; l < shown; ++l) {
    const TextLine& line = block.lines[l];
    if (snap) {
      // Unturned: lines above the view are passed over, and the first one below it ends the text.
      if (world.ty + top - line.height > viewTop) {
        top -= line.height;
        continue;
      }
      if (world.ty + top < viewBottom) break;
    }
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
      Submit(quad, world, texture, color, false, raster->Serial());
    }
    top -= line.height;
  }
  ++stats_.texts;
}

}  // namespace mirel
