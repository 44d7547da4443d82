/*
 * Turns an image's rect and fill settings into vertices and triangle indices. Build picks the
 * shape: whole pictures and straight fills go through Quad, which pairs a cut rect with the
 * matching cut of the texture, and a partial radial fill goes through Radial, which walks the
 * rect's edge. Nothing is kept between calls, and an empty mesh means there is nothing to draw.
 */
#include "platform/render/FillGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mirel {

namespace {
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// fmod keeps the sign of its first argument, so a negative angle is moved up by one turn: -pi/2
// becomes 3pi/2.
float Wrap(float a) {
  a = std::fmod(a, kTau);
  return a < 0 ? a + kTau : a;
}

// The texture coordinate of a local point inside the rect.
Vec2 UvOf(const Rect& r, Vec2 p) {
  return {r.width > 0 ? (p.x - r.x) / r.width : 0, r.height > 0 ? 1 - (p.y - r.y) / r.height : 0};
}

// Where the ray from the centre at `angle` leaves the rect.
Vec2 Boundary(const Rect& r, float angle) {
  Vec2 c = r.Center();
  float dx = std::cos(angle), dy = std::sin(angle);
  float hw = r.width / 2, hh = r.height / 2;
  // An axis the ray hardly moves along cannot be the one it leaves by. The huge distance makes min
  // pick the other axis and avoids a division by nearly zero: in a 200 by 100 rect at angle 0, tx
  // is 100 and wins.
  float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
  float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
  float t = std::min(tx, ty);
  return {c.x + dx * t, c.y + dy * t};
}
}  // namespace

FillShape FillGeometry::FromImage(const Image& image) {
  return {image.type, image.fillMethod, image.fillOrigin, image.fillAmount, image.fillClockwise};
}

Rect FillGeometry::PreserveAspect(const Rect& rect, float pw, float ph) {
  if (pw <= 0 || ph <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
  // The smaller scale makes both sides fit: a 200 by 100 picture in a 100 by 100 rect gets 0.5, so
  // it becomes 100 by 50 and sits 25 above the bottom.
  float scale = std::min(rect.width / pw, rect.height / ph);
  float w = pw * scale, h = ph * scale;
  return {rect.x + (rect.width - w) / 2, rect.y + (rect.height - h) / 2, w, h};
}

FillMesh FillGeometry::Quad(const Rect& r, Vec2 uvMin, Vec2 uvMax) {
  FillMesh m;
  // bottom-left, top-left, top-right, bottom-right; v grows downwards.
  m.vertices = {{{r.x, r.y}, {uvMin.x, uvMax.y}},
                {{r.x, r.YMax()}, {uvMin.x, uvMin.y}},
                {{r.XMax(), r.YMax()}, {uvMax.x, uvMin.y}},
                {{r.XMax(), r.y}, {uvMax.x, uvMax.y}}};
  m.indices = {0, 1, 2, 0, 2, 3};
  return m;
}

FillMesh FillGeometry::Build(const Rect& r, const FillShape& fill) {
  if (r.width <= 0 || r.height <= 0) return {};
  if (fill.type != ImageType::Filled) return Quad(r, {0, 0}, {1, 1});
  float a = std::clamp(fill.amount, 0.0f, 1.0f);
  if (a <= 0) return {};
  switch (fill.method) {
    case FillMethod::Horizontal: {
      float w = r.width * a;
      // The texture is cut on the same side as the rect, so the picture is uncovered rather than
      // squeezed: 0.25 from the right shows u from 0.75 to 1.
      if (fill.origin == FillOrigin::Right)
        return Quad({r.XMax() - w, r.y, w, r.height}, {1 - a, 0}, {1, 1});
      return Quad({r.x, r.y, w, r.height}, {0, 0}, {a, 1});
    }
    case FillMethod::Vertical: {
      float h = r.height * a;
      if (fill.origin == FillOrigin::Top)
        return Quad({r.x, r.YMax() - h, r.width, h}, {0, 0}, {1, a});
      return Quad({r.x, r.y, r.width, h}, {0, 1 - a}, {1, 1});
    }
    case FillMethod::Radial360:
      // A full circle covers the whole rect, so two triangles do and the fan is not needed.
      if (a >= 1) return Quad(r, {0, 0}, {1, 1});
      return Radial(r, fill.origin, a, fill.clockwise);
  }
  return Quad(r, {0, 0}, {1, 1});
}

FillMesh FillGeometry::Radial(const Rect& r, FillOrigin origin, float amount, bool clockwise) {
  const float pi = std::numbers::pi_v<float>;
  float start = origin == FillOrigin::Right ? 0 : origin == FillOrigin::Top ? pi / 2
              : origin == FillOrigin::Left  ? pi
                                            : -pi / 2;
  float sweep = kTau * amount;
  float dir = clockwise ? -1.0f : 1.0f;  // y is up: clockwise turns towards smaller angles

  // Between two consecutive boundary points without a corner between them the boundary is a
  // straight segment, so a fan through the start, the corners inside the sweep and the end is
  // exact.
  std::vector<float> steps{0.0f, sweep};
  float hw = r.width / 2, hh = r.height / 2;
  for (Vec2 corner : {Vec2{hw, hh}, Vec2{-hw, hh}, Vec2{-hw, -hh}, Vec2{hw, -hh}}) {
    // How far the fill turns from its start before it meets this corner. In a square filled
    // clockwise from the top, the top right corner gives pi/4 and the top left one -pi/4, wrapped
    // to 7pi/4; with amount 0.25 the sweep is pi/2, so only the first is added.
    float s = Wrap(dir * (std::atan2(corner.y, corner.x) - start));
    if (s > 0 && s < sweep) steps.push_back(s);
  }
  // The corners were appended behind the end of the sweep and in a fixed order. The fan joins
  // neighbours, so they must follow each other along the edge.
  std::sort(steps.begin(), steps.end());

  FillMesh m;
  Vec2 c = r.Center();
  m.vertices.push_back({c, UvOf(r, c)});
  for (float s : steps) {
    Vec2 p = Boundary(r, start + dir * s);
    m.vertices.push_back({p, UvOf(r, p)});
  }
  // Vertex 0 is the centre. A start, one corner and an end give the triangles 0 1 2 and 0 2 3.
  for (int i = 1; i + 1 < static_cast<int>(m.vertices.size()); ++i)
    m.indices.insert(m.indices.end(), {0, i, i + 1});
  return m;
}

}  // namespace mirel
