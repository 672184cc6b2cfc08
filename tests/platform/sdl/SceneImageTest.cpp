// The 3-D renderer against stored pictures and against itself.
#include <gtest/gtest.h>

#include "DesktopTestSupport.h"
#include "SceneFixture.h"

namespace {

TEST_F(DesktopTest, RailwaySceneMatchesGolden) {
  fixture::BuildRailwayScene();
  auto frame = Frames(30);
  ASSERT_TRUE(frame);
  ExpectMatchesGolden(*frame, "railway");
}

}  // namespace
