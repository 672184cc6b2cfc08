// Radial fills cover the right part of the element, growing the right way.
#include <gtest/gtest.h>

#include "platform/sdl/UiGeometry.h"

namespace {

float Area(const std::vector<glm::vec2>& t) {
  float a = 0.0f;
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
    const glm::vec2 u = t[i + 1] - t[i], v = t[i + 2] - t[i];
    a += std::abs(u.x * v.y - u.y * v.x) * 0.5f;
  }
  return a;
}

glm::vec2 Centroid(const std::vector<glm::vec2>& t) {
  glm::vec2 c(0.0f);
  float total = 0.0f;
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
    const glm::vec2 u = t[i + 1] - t[i], v = t[i + 2] - t[i];
    const float a = std::abs(u.x * v.y - u.y * v.x) * 0.5f;
    c += (t[i] + t[i + 1] + t[i + 2]) / 3.0f * a;
    total += a;
  }
  return total > 0.0f ? c / total : c;
}

struct FillCase {
  Image::FillMethod method;
  int origin;
  bool clockwise;
  float fill;
  glm::vec2 centroid;  // where the filled part lies
};

TEST(UiGeometry, RadialFillsCoverTheirShareOnTheRightSide) {
  using M = Image::FillMethod;
  const FillCase cases[] = {
      {M::Radial360, 2, true, 0.25f, {0.75f, 0.75f}},   // from the top, clockwise: the top-right quarter
      {M::Radial360, 2, false, 0.25f, {0.25f, 0.75f}},  // counter-clockwise: the top-left quarter
      {M::Radial360, 0, true, 0.25f, {0.25f, 0.25f}},   // from the bottom, clockwise: bottom-left
      {M::Radial360, 1, true, 0.5f, {0.5f, 0.25f}},     // from the right, half: the bottom half
      {M::Radial180, 0, true, 0.5f, {0.25f, 0.5f}},     // around the bottom edge, starting on the left
      {M::Radial90, 0, true, 1.0f, {0.5f, 0.5f}},       // a full quarter turn covers everything
      {M::Radial360, 3, true, 1.0f, {0.5f, 0.5f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "method " << int(c.method) << " origin " << c.origin << " cw " << c.clockwise
                                      << " fill " << c.fill);
    const auto tris = UiGeometry::RadialFill(c.method, c.origin, c.clockwise, c.fill);
    // Radial90 and Radial180 sweep less than a full turn, so their share of the square is not
    // their fill; full fills and the centred full turn are checked by area.
    if (c.method == M::Radial360 || c.fill == 1.0f) {
      EXPECT_NEAR(Area(tris), c.fill, 0.01f);
    }
    const glm::vec2 centroid = Centroid(tris);
    EXPECT_NEAR(centroid.x, c.centroid.x, 0.1f);
    EXPECT_NEAR(centroid.y, c.centroid.y, 0.1f);
  }
  EXPECT_TRUE(UiGeometry::RadialFill(M::Radial360, 0, true, 0.0f).empty());
}

}  // namespace
