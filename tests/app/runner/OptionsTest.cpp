/*
 * Feeds argument lists to ParseOptions and reads back its result, which carries the parsed options
 * next to an error string. An empty error means the list was accepted, so the accepting tests
 * assert that before they use the values. The refusing test walks a table and looks for a telling
 * fragment in each message.
 */
#include <gtest/gtest.h>

#include "app/runner/Options.h"

TEST(Options, AcceptsTheDocumentedForms) {
  const auto r = ParseOptions({"--headless", "--scene", "GreenIland_theme", "--level", "3", "--train", "2",
                               "--autopilot", "--prefs", "p.sqlite", "--trace", "t.jsonl", "--seconds", "12.5"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(*r.options.scene, "GreenIland_theme");
  EXPECT_EQ(*r.options.level, 3);
  EXPECT_EQ(*r.options.train, 2);
  EXPECT_TRUE(r.options.autopilot);
  EXPECT_EQ(*r.options.prefsPath, "p.sqlite");
  EXPECT_EQ(*r.options.traceFile, "t.jsonl");
  EXPECT_DOUBLE_EQ(*r.options.seconds, 12.5);
  // Options that were not given stay unset; --seconds is the limit used here, so frames must be
  // empty.
  EXPECT_FALSE(r.options.frames);
  EXPECT_FALSE(r.options.launchTime);
  EXPECT_TRUE(ParseOptions({"--headless", "--launch-time"}).options.launchTime);
}

TEST(Options, WindowFlagsForFrameRateAndRenderScale) {
  const auto r = ParseOptions({"--fps", "--render-scale", "0.5", "--frames", "300"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.fps);
  EXPECT_FLOAT_EQ(*r.options.renderScale, 0.5f);
  EXPECT_FALSE(ParseOptions({}).options.fps);
}

TEST(Options, RefusesBadArgumentsWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    const char* fragment;
  };
  // The rows sit on edges: "12x" has text after its number, a flag in place of the scene name
  // counts as a missing value, and "nan" needs care because it compares false with any bound.
  const Case cases[] = {
      {{"--frames"}, "--frames"},
      {{"--frames", "0"}, "--frames"},
      {{"--frames", "12x"}, "--frames"},
      {{"--seconds", "-1"}, "--seconds"},
      {{"--seconds", "nan"}, "--seconds"},
      {{"--level", "51"}, "--level"},
      {{"--train", "0"}, "--train"},
      {{"--scene", "--headless"}, "--scene"},
      {{"--frames", "5", "--seconds", "1"}, "either"},
      {{"--autopilot", "--input", "x.json"}, "--input"},
      {{"--bogus"}, "--bogus"},
      {{"--headless", "--screenshot", "a.png"}, "window"},
      {{"--seconds", "3"}, "--headless"},
      {{"--launch-time"}, "--headless"},
      {{"--headless", "--fps"}, "window"},
      {{"--render-scale", "0.1"}, "--render-scale"},
      {{"--render-scale", "1.5"}, "--render-scale"},
      {{"--render-scale", "half"}, "--render-scale"},
  };
  for (const Case& c : cases) {
    const auto r = ParseOptions(c.args);
    EXPECT_NE(r.error.find(c.fragment), std::string::npos) << "args[0]=" << c.args[0] << " error=" << r.error;
  }
}
