/*
 * Reduces what a node tree would draw to one 64-bit number, so that comparing two numbers tells
 * whether the picture changed. The walk starts from the matrix and rect of the root's parent and
 * carries world matrix, rect and opacity down, feeding them with the look of enabled images, texts
 * and masks into one running hash. The per-graphic fingerprints reuse the same image and text
 * hashing without the walk. Node addresses go into the tree's value, so it means nothing outside
 * the running process.
 */
#include "platform/scene/SceneFingerprint.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/image/Picture.h"
#include "platform/scene/Image.h"
#include "platform/scene/Node.h"
#include "platform/scene/OpacityGroup.h"
#include "platform/scene/RectMask.h"
#include "platform/scene/Text.h"

namespace mirel {

namespace {

// FNV-1a over 64-bit words, then a final mix: quick, and every bit of every value counts.
class Hasher {
 public:
  void Word(uint64_t v) {
    h_ ^= v;
    h_ *= 0x100000001b3ULL;
    // Multiplication carries bits only upwards; this shift brings high bits down so they also
    // affect the low half.
    h_ ^= h_ >> 29;
  }
  // Compares bit patterns, so 0.0 and -0.0 count as different.
  void Float(float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    Word(bits);
  }
  // The length goes first, so a tail padded with zeros can't pass for real zero bytes. Ten bytes
  // give three words: 10, the first eight bytes, the last two.
  void Bytes(std::string_view s) {
    Word(s.size());
    size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
      uint64_t w = 0;
      std::memcpy(&w, s.data() + i, 8);
      Word(w);
    }
    uint64_t tail = 0;
    std::memcpy(&tail, s.data() + i, s.size() - i);
    Word(tail);
  }
  void Colour(const Color& c) {
    Float(c.r), Float(c.g), Float(c.b), Float(c.a);
  }
  uint64_t Value() const {
    uint64_t x = h_;
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    return x;
  }

 private:
  uint64_t h_ = 0xcbf29ce484222325ULL;
};

void HashImage(Hasher& h, const Image& image) {
  h.Word(1);
  h.Colour(image.color);
  h.Word(image.sprite ? image.sprite->ContentSerial() : 0);
  // Each enum has eight bits, so values must stay below 256 or they run into the next field.
  // Origin 2 with clockwise set adds 0x1020000.
  h.Word(static_cast<uint64_t>(image.type) | static_cast<uint64_t>(image.fillMethod) << 8 |
         static_cast<uint64_t>(image.fillOrigin) << 16 | uint64_t{image.fillClockwise} << 24 |
         uint64_t{image.preserveAspect} << 25);
  h.Float(image.fillAmount);
}

void HashText(Hasher& h, const Text& text) {
  h.Word(2);
  h.Colour(text.color);
  h.Bytes(text.text);
  h.Float(text.fontSize);
  h.Float(text.lineSpacing);
  h.Word(static_cast<uint64_t>(text.fontStyle) | static_cast<uint64_t>(text.alignment) << 8 |
         static_cast<uint64_t>(text.horizontalOverflow) << 16 |
         static_cast<uint64_t>(text.verticalOverflow) << 24 | uint64_t{text.richText} << 32);
}

// Walks the tree top-down, carrying the parent's world matrix and rect (the renderer computes
// the same from each node up; here it is done once per node).
void Visit(Hasher& h, const Node& node, const Affine2& parentWorld, const Rect& parentRect, float alpha) {
  // A skipped node adds nothing itself, but its parent's child count still includes it.
  if (!node.ActiveSelf() || node.IsDestroyed()) return;
  uint32_t kinds = node.ComponentKinds();
  // Nested groups multiply: 0.5 inside 0.5 gives 0.25.
  if (kinds & kKindOpacityGroup)
    for (auto* group : node.GetComponents<OpacityGroup>())
      if (group->Enabled()) alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
  if (alpha <= 0.0f) return;  // nothing of the subtree is drawn

  const Affine2 world = parentWorld * node.LocalMatrix(parentRect);
  const Rect rect = node.LocalRect(parentRect);
  h.Word(reinterpret_cast<uintptr_t>(&node));
  h.Float(world.a), h.Float(world.b), h.Float(world.c), h.Float(world.d), h.Float(world.tx), h.Float(world.ty);
  h.Float(rect.x), h.Float(rect.y), h.Float(rect.width), h.Float(rect.height);
  h.Float(alpha);
  if (kinds & kKindImage)
    for (auto* image : node.GetComponents<Image>())
      if (image->Enabled()) HashImage(h, *image);
  if (kinds & kKindText)
    for (auto* text : node.GetComponents<Text>())
      if (text->Enabled()) HashText(h, *text);
  if (kinds & kKindRectMask)
    for (auto* mask : node.GetComponents<RectMask>())
      if (mask->Enabled()) h.Word(3);
  h.Word(static_cast<uint64_t>(node.ChildCount()));
  for (int i = 0; i < node.ChildCount(); ++i) Visit(h, *node.Child(i), world, rect, alpha);
  h.Word(4);  // end of the subtree: the same nodes nested otherwise give another value
}

}  // namespace

// Ignores the node's placement, its opacity and whether the image is enabled.
uint64_t GraphicFingerprint(const Image& image) {
  Hasher h;
  HashImage(h, image);
  return h.Value();
}

uint64_t GraphicFingerprint(const Text& text) {
  Hasher h;
  HashText(h, text);
  return h.Value();
}

uint64_t VisibleFingerprint(const Node& root) {
  Hasher h;
  const Node* parent = root.Parent();
  Affine2 world = parent ? parent->WorldMatrix() : Affine2{};
  Rect rect = parent ? parent->LocalRect() : Rect{};
  Visit(h, root, world, rect, 1.0f);  // as the renderer, which starts at the root
  return h.Value();
}

}  // namespace mirel
