// The rail index: nearest piece, pieces the point lies over first, switched-off pieces skipped.
#include <gtest/gtest.h>

#include "platform/physics/RailNetwork.h"

TEST(RailNetworkTest, FindsTheNearestEnabledPieceAndPrefersOnesItLiesOver) {
  RailNetwork net;
  const auto a = net.Add({{0, 0, 0}, {0, 0, 10}});
  const auto b = net.Add({{0, 0, 10}, {0, 0, 20}});
  const auto branch = net.Add({{0, 0, 10}, {1, 0, 20}});  // leaves b to the right
  net.SetEnabled(branch, false);

  // Just past a's end: b lies under the point, a only ends near it.
  auto hit = net.Nearest({0.01f, 0, 10.2f}, 3.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->piece, b);
  EXPECT_TRUE(hit->interior);
  EXPECT_NEAR(hit->distance, 0.01f, 1e-5f);
  EXPECT_NEAR(hit->along, 0.2f, 1e-5f);

  // Nearer to the branch, but it is off.
  hit = net.Nearest({0.9f, 0, 19}, 3.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->piece, b);
  net.SetEnabled(branch, true);
  net.SetEnabled(b, false);
  EXPECT_EQ(net.Nearest({0.9f, 0, 19}, 3.0f)->piece, branch);

  // Nothing within reach; the project of a single piece still answers, switched off or not.
  EXPECT_FALSE(net.Nearest({10, 0, 5}, 3.0f));
  const auto onB = net.Project(b, {0, 0, 25});
  EXPECT_FALSE(onB.interior) << "beyond its end";
  EXPECT_EQ(onB.point, glm::vec3(0, 0, 20));
  EXPECT_TRUE(net.Project(a, {2, 0, 5}).interior);
}

TEST(RailNetworkTest, TangentsTurnSmoothlyAlongACurvedPiece) {
  RailNetwork net;
  // A quarter circle of radius 10 in 8 segments.
  std::vector<glm::vec3> arc;
  for (int i = 0; i <= 8; ++i) {
    const float t = 1.5707963f * static_cast<float>(i) / 8.0f;
    arc.push_back({10.0f - 10.0f * std::cos(t), 0.0f, 10.0f * std::sin(t)});
  }
  const auto piece = net.Add(arc);
  EXPECT_NEAR(net.Length(piece), 15.7f, 0.05f);
  // Halfway along a segment the tangent lies between the two neighbouring directions; across a
  // joint it does not jump.
  glm::vec3 previous = net.Project(piece, arc[0] + glm::vec3(-0.01f, 0, 0.001f)).tangent;
  float largestTurn = 0.0f;
  for (int i = 1; i < 200; ++i) {
    const float t = 1.5707963f * static_cast<float>(i) / 200.0f;
    const glm::vec3 p(10.0f - 10.0f * std::cos(t), 0.0f, 10.0f * std::sin(t));
    const glm::vec3 tangent = net.Project(piece, p).tangent;
    largestTurn = std::max(largestTurn, std::acos(std::min(1.0f, glm::dot(tangent, previous))));
    previous = tangent;
  }
  EXPECT_LT(largestTurn, 0.02f) << "each of 200 steps turns about 0.008 rad; a jump at a joint would be 0.2";
}

TEST(RailNetworkTest, TiesGoToThePieceAddedFirstAndRemovedPiecesAreGone) {
  RailNetwork net;
  const auto first = net.Add({{-1, 0, 0}, {-1, 0, 10}});
  const auto second = net.Add({{1, 0, 0}, {1, 0, 10}});
  EXPECT_EQ(net.Nearest({0, 0, 5}, 3.0f)->piece, first);
  net.Remove(first);
  EXPECT_EQ(net.Nearest({0, 0, 5}, 3.0f)->piece, second);
  EXPECT_EQ(net.Add({{0, 0, 0}}), 0u) << "one point is no piece";
}
