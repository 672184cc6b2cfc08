/*
 * Rasterises shapes from signed distances. Most drawing functions pass a bounding box and a
 * distance function to FillDistance, which turns the distance at each pixel centre into coverage
 * and blends the paint there; FillSoftDisc runs its own loop because its fade spans the whole
 * radius. Strokes fold a distance with abs to get a band around a line. StarCorners, ArrowCorners
 * and Rotated draw nothing: they build corner lists for the polygon functions.
 */
#include "platform/render/ImageDraw.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace ImageDraw {
namespace {

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // The clamp makes points past an end measure to that end: from (0,0)-(10,0), point (13,4) gives
  // t = 1 and distance 5. Coinciding ends use t = 0 to avoid dividing by zero.
  const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

float RoundedRectDistance(glm::vec2 p, const glm::vec4& r, float radius) {
  const glm::vec2 half(r.z * 0.5f, r.w * 0.5f);
  radius = std::min({radius, half.x, half.y});
  const glm::vec2 c(r.x + half.x, r.y + half.y);
  // Folds the four corners into one and measures from the centre of its rounding circle. Outside
  // the corner the length term counts, inside the min term: the middle of a 100x40 rect with
  // radius 10 has q = (-40,-10), giving -10 - 10 = -20.
  const glm::vec2 q = glm::abs(p - c) - half + glm::vec2(radius);
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Reads pts[0], so callers must rule out an empty list first. The result is x, y, width, height.
glm::vec4 Bounds(const std::vector<glm::vec2>& pts, float pad) {
  glm::vec2 mn = pts[0], mx = pts[0];
  for (auto p : pts) {
    mn = glm::min(mn, p);
    mx = glm::max(mx, p);
  }
  return {mn.x - pad, mn.y - pad, mx.x - mn.x + 2 * pad, mx.y - mn.y + 2 * pad};
}

float PolygonDistance(glm::vec2 p, const std::vector<glm::vec2>& pts) {
  float d = 1e30f;
  bool inside = false;
  // Starting j at the last corner includes the closing edge.
  for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    const glm::vec2 a = pts[i], b = pts[j];
    d = std::min(d, SegmentDistance(p, a, b));
    // Flips for each edge crossed to the right of p. Comparing both ends with the same strict test
    // counts a shared corner once and skips horizontal edges, which would divide by zero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside ? -d : d;
}

}  // namespace

Paint Solid(const glm::vec4& color) {
  return [color](glm::vec2) { return color; };
}

Paint VerticalGradient(const glm::vec4& top, const glm::vec4& bottom, float y0, float y1) {
  return [=](glm::vec2 p) {
    // With y1 not above y0 the whole shape takes the top colour.
    const float t = y1 > y0 ? std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f) : 0.0f;
    return glm::mix(top, bottom, t);
  };
}

void FillDistance(Texture2D& t, const glm::vec4& area, const std::function<float(glm::vec2)>& distance, const Paint& paint) {
  // The box grows by a pixel for the soft edge and is clipped to the texture. Parts of a shape
  // beyond it are cut off, so `area` must enclose the shape.
  const int x0 = std::max(0, int(std::floor(area.x)) - 1), y0 = std::max(0, int(std::floor(area.y)) - 1);
  const int x1 = std::min(t.width(), int(std::ceil(area.x + area.z)) + 1);
  const int y1 = std::min(t.height(), int(std::ceil(area.y + area.w)) + 1);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const glm::vec2 p(float(x) + 0.5f, float(y) + 0.5f);
      // Distance -0.5 gives full coverage, 0 gives half and 0.5 gives none.
      const float coverage = std::clamp(0.5f - distance(p), 0.0f, 1.0f);
      if (coverage > 0.0f) t.BlendPixel(x, y, paint(p), coverage);
    }
  t.MarkChanged();
}

void FillRoundedRect(Texture2D& t, const glm::vec4& r, float radius, const Paint& paint) {
  FillDistance(t, r, [&](glm::vec2 p) { return RoundedRectDistance(p, r, radius); }, paint);
}

void StrokeRoundedRect(Texture2D& t, const glm::vec4& r, float radius, float width, const Paint& paint) {
  // Shifting by half the width keeps the stroke inside the rect, so r suffices as the area: width
  // 4 covers distances -4 to 0. StrokeCircle and StrokePolygon centre theirs on the outline.
  FillDistance(t, r, [&](glm::vec2 p) { return std::abs(RoundedRectDistance(p, r, radius) + width * 0.5f) - width * 0.5f; },
               paint);
}

void FillCircle(Texture2D& t, glm::vec2 c, float radius, const Paint& paint) {
  FillDistance(t, {c.x - radius, c.y - radius, 2 * radius, 2 * radius},
               [&](glm::vec2 p) { return glm::length(p - c) - radius; }, paint);
}

void StrokeCircle(Texture2D& t, glm::vec2 c, float radius, float width, const Paint& paint) {
  const float r = radius + width;
  FillDistance(t, {c.x - r, c.y - r, 2 * r, 2 * r},
               [&](glm::vec2 p) { return std::abs(glm::length(p - c) - radius) - width * 0.5f; }, paint);
}

void StrokeArc(Texture2D& t, glm::vec2 c, float radius, float width, float a0, float a1, const Paint& paint) {
  const float r = radius + width;
  const float span = a1 - a0;
  FillDistance(
      t, {c.x - r, c.y - r, 2 * r, 2 * r},
      [&](glm::vec2 p) {
        const glm::vec2 d = p - c;
        // Measures the angle from a0 and wraps it into one turn, so arcs may cross the jump in
        // atan2: with a0 = 3 and a1 = 4, a point at -2.5 gives -5.5, then about 0.78, within the
        // span of 1. a1 must not be below a0, or just the two end dots are drawn.
        float a = std::atan2(d.y, d.x) - a0;
        a = std::fmod(a, glm::two_pi<float>());
        if (a < 0.0f) a += glm::two_pi<float>();
        if (a <= span) return std::abs(glm::length(d) - radius) - width * 0.5f;
        // Outside the arc: distance to the nearer round end.
        const glm::vec2 e0 = c + radius * glm::vec2(std::cos(a0), std::sin(a0));
        const glm::vec2 e1 = c + radius * glm::vec2(std::cos(a1), std::sin(a1));
        return std::min(glm::length(p - e0), glm::length(p - e1)) - width * 0.5f;
      },
      paint);
}

void FillPolygon(Texture2D& t, const std::vector<glm::vec2>& pts, const Paint& paint) {
  if (pts.size() < 3) return;
  FillDistance(t, Bounds(pts, 1.0f), [&](glm::vec2 p) { return PolygonDistance(p, pts); }, paint);
}

void StrokePolygon(Texture2D& t, const std::vector<glm::vec2>& pts, float width, const Paint& paint) {
  // Two corners are enough here: they draw a single line with round ends.
  if (pts.size() < 2) return;
  FillDistance(t, Bounds(pts, width + 1.0f),
               [&](glm::vec2 p) { return std::abs(PolygonDistance(p, pts)) - width * 0.5f; }, paint);
}

void FillSoftDisc(Texture2D& t, glm::vec2 c, float radius, const glm::vec4& color) {
  const int x0 = std::max(0, int(c.x - radius)), x1 = std::min(t.width(), int(c.x + radius) + 1);
  const int y0 = std::max(0, int(c.y - radius)), y1 = std::min(t.height(), int(c.y + radius) + 1);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const float d = glm::length(glm::vec2(float(x) + 0.5f, float(y) + 0.5f) - c) / radius;
      // Needed because the squared falloff rises again past the radius: d = 1.2 would give 0.19
      // and tint the box corners.
      if (d >= 1.0f) continue;
      // Level at both centre and rim, so no edge shows; halfway out it is 0.5625.
      const float falloff = (1.0f - d * d) * (1.0f - d * d);
      t.BlendPixel(x, y, color, falloff);
    }
  t.MarkChanged();
}

std::vector<glm::vec2> StarCorners(glm::vec2 c, float outer, float inner, int points) {
  std::vector<glm::vec2> out;
  for (int i = 0; i < points * 2; ++i) {
    // Starts at -90 degrees, which is up because y grows downwards, and steps half a tip at a
    // time: 36 degrees for five points, alternating outer and inner corners.
    const float a = -glm::half_pi<float>() + float(i) * glm::pi<float>() / float(points);
    const float r = (i % 2 == 0) ? outer : inner;
    out.push_back(c + r * glm::vec2(std::cos(a), std::sin(a)));
  }
  return out;
}

std::vector<glm::vec2> ArrowCorners(const glm::vec4& b, float shaft, float head) {
  // `shaft` is a share of the height and `head` of the width: a 100x40 box at the origin with the
  // defaults has its shaft from y 12 to 28 and its head from x = 55.
  const float midY = b.y + b.w * 0.5f, sh = b.w * shaft * 0.5f;
  const float headX = b.x + b.z * (1.0f - head);
  return {{b.x, midY - sh},          {headX, midY - sh}, {headX, b.y},         {b.x + b.z, midY},
          {headX, b.y + b.w},        {headX, midY + sh}, {b.x, midY + sh}};
}

std::vector<glm::vec2> Rotated(const std::vector<glm::vec2>& pts, glm::vec2 c, float radians) {
  const float cs = std::cos(radians), sn = std::sin(radians);
  std::vector<glm::vec2> out;
  out.reserve(pts.size());
  for (auto p : pts) {
    const glm::vec2 d = p - c;
    // With y down, a quarter turn takes offset (10,0) to (0,10), below the centre.
    out.push_back(c + glm::vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs));
  }
  return out;
}

}  // namespace ImageDraw
