/*
 * Turns a list of straight and curved segments into a line that can be queried by distance. The
 * constructor walks the segments once, recording for each a span with its start point, heading and
 * distance, and cutting the rail pieces as it goes. At computes positions from the spans, and
 * Points and the samples behind DistanceTo are built on At. Headings are degrees clockwise seen
 * from above, with 0 along +z and 90 along +x.
 */
#include "trackbuilder/TrackPath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace trackbuilder {

glm::vec3 HeadingDirection(float degrees) {
  const float h = glm::radians(degrees);
  return {std::sin(h), 0.0f, std::cos(h)};
}

// HeadingDirection turned a further 90 degrees: heading 0 has its right at +x, heading 90 at -z.
glm::vec3 HeadingRight(float degrees) {
  const float h = glm::radians(degrees);
  return {std::cos(h), 0.0f, -std::sin(h)};
}

glm::vec3 Placement::forward() const { return HeadingDirection(heading); }
glm::vec3 Placement::right() const { return HeadingRight(heading); }
glm::vec3 Placement::Offset(float lateral, float up) const {
  return position + right() * lateral + glm::vec3(0.0f, up, 0.0f);
}

namespace {

// Curves store radius and signed angle, so their length is the arc: 90 degrees at radius 100 is
// 157.08 m for a left or a right turn.
float SpanLength(const Segment& s) { return s.curve ? s.radius * glm::radians(std::abs(s.degrees)) : s.length; }

// The point of a curve that has turned `turned` degrees from (start, heading).
glm::vec3 CurvePoint(const glm::vec3& start, float heading, float radius, float sign, float turned) {
  // The centre lies to the right for a positive turn and to the left for a negative one, and
  // `turned` carries the same sign. From the origin at heading 0, radius 100 and 90 degrees to the
  // right, the centre is (100, 0, 0) and the point (100, 0, 100).
  const glm::vec3 centre = start + sign * HeadingRight(heading) * radius;
  return centre - sign * HeadingRight(heading + turned) * radius;
}

}  // namespace

TrackPath::TrackPath(const glm::vec3& start, float heading, const std::vector<Segment>& segments) {
  glm::vec3 p = start;
  float h = heading;
  for (const Segment& s : segments) {
    spans_.push_back({s, length_, p, h});
    if (!s.curve) {
      // 12 m gives three pieces of 4 m. The small subtraction stops rounding from adding a piece
      // when the length is a multiple of 5 m.
      const int n = std::max(1, static_cast<int>(std::ceil(s.length / kPieceLength - 1e-4f)));
      const glm::vec3 dir = HeadingDirection(h);
      for (int i = 0; i < n; ++i) {
        const glm::vec3 a = p + dir * (s.length * static_cast<float>(i) / static_cast<float>(n));
        const glm::vec3 b = p + dir * (s.length * static_cast<float>(i + 1) / static_cast<float>(n));
        pieces_.push_back({a, b, {a, b}});
      }
      p += dir * s.length;
    } else {
      const float sign = s.degrees > 0.0f ? 1.0f : -1.0f;
      const float arc = SpanLength(s);
      const int n = std::max(1, static_cast<int>(std::ceil(arc / kPieceLength - 1e-4f)));
      for (int i = 0; i < n; ++i) {
        const float t0 = s.degrees * static_cast<float>(i) / static_cast<float>(n);
        const float t1 = s.degrees * static_cast<float>(i + 1) / static_cast<float>(n);
        RailPieceShape piece;
        // Five points make four segments. A piece's last point is computed at the same angle as
        // the next one's first, so the pieces join.
        for (int j = 0; j <= kCurvePoints; ++j)
          piece.line.push_back(CurvePoint(p, h, s.radius, sign,
                                          t0 + (t1 - t0) * static_cast<float>(j) / static_cast<float>(kCurvePoints)));
        piece.from = piece.line.front();
        piece.to = piece.line.back();
        pieces_.push_back(std::move(piece));
      }
      // The end point needs the heading at the start of the curve, so `h` may change only after
      // this.
      p = CurvePoint(p, h, s.radius, sign, s.degrees);
      h += s.degrees;
    }
    length_ += SpanLength(s);
  }
  // Needs the finished spans and length, hence its place after the loop. The clamp puts the last
  // sample exactly on the end: a 5 m line is sampled at 0, 2, 4 and 5.
  for (float d = 0.0f; d < length_ + 2.0f; d += 2.0f) {
    dense_.push_back(At(std::min(d, length_)).position);
    denseAlong_.push_back(std::min(d, length_));
  }
}

// Picks the last span that starts at or before `distance`. A negative distance stays with the
// first span and runs straight back from its start.
Placement TrackPath::At(float distance) const {
  if (spans_.empty()) return {};
  const Span* span = &spans_.front();
  for (const Span& s : spans_)
    if (distance >= s.startDistance) span = &s;
  float into = distance - span->startDistance;
  const Segment& seg = span->segment;
  if (!seg.curve || into < 0.0f) return {span->start + HeadingDirection(span->heading) * into, span->heading};
  const float arc = SpanLength(seg);
  const float sign = seg.degrees > 0.0f ? 1.0f : -1.0f;
  // Past the end of a closing curve the line goes on straight at the heading the curve ends with.
  if (into > arc) {
    const glm::vec3 end = CurvePoint(span->start, span->heading, seg.radius, sign, seg.degrees);
    const float h = span->heading + seg.degrees;
    return {end + HeadingDirection(h) * (into - arc), h};
  }
  const float turned = sign * glm::degrees(into / seg.radius);
  return {CurvePoint(span->start, span->heading, seg.radius, sign, turned), span->heading + turned};
}

// `step` is an upper bound: 0 to 12 with step 5 gives four points 4 m apart. An empty or reversed
// range gives no points.
std::vector<glm::vec3> TrackPath::Points(float from, float to, float step) const {
  std::vector<glm::vec3> out;
  if (!(to > from)) return out;
  const int n = std::max(1, static_cast<int>(std::ceil((to - from) / step)));
  for (int i = 0; i <= n; ++i) out.push_back(At(from + (to - from) * static_cast<float>(i) / static_cast<float>(n)).position);
  return out;
}

// Ignores height and measures to the nearest sample rather than to the line between samples. A
// point 1 m beside a straight, midway between two samples, reads 1.41 m. On a tie the earlier
// sample wins.
float TrackPath::DistanceTo(const glm::vec3& p, float* along) const {
  float best = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < dense_.size(); ++i) {
    const float d = glm::length(glm::vec2(p.x - dense_[i].x, p.z - dense_[i].z));
    if (d < best) {
      best = d;
      if (along) *along = denseAlong_[i];
    }
  }
  return best;
}

}  // namespace trackbuilder
