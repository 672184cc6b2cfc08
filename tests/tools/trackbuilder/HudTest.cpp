#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "trackbuilder/Hud.h"

using namespace trackbuilder;

namespace {

void Walk(const Json& o, const std::string& parent, const std::function<void(const std::string&, const Json&)>& f) {
  const std::string path = parent.empty() ? o["name"].get<std::string>() : parent + "/" + o["name"].get<std::string>();
  f(path, o);
  if (o.contains("children"))
    for (const Json& c : o["children"]) Walk(c, path, f);
}

const Json* Component(const Json& o, const std::string& type) {
  if (o.contains("components"))
    for (const Json& c : o["components"])
      if (c["type"] == type) return &c;
  return nullptr;
}

}  // namespace

TEST(HudTest, HasEveryObjectTheControllerLooksUpByNameWithTheRightComponent) {
  const Json roots = DrivingInterface("LevelEnabler");
  std::map<std::string, const Json*> byName;
  std::map<std::string, int> count;
  for (const Json& r : roots)
    Walk(r, "", [&](const std::string&, const Json& o) {
      byName[o["name"]] = &o;
      ++count[o["name"]];
    });
  const std::map<std::string, std::string> lookedUp = {
      {"Accelerometer", "Slider"},     {"DirectionChangeSlider", "Slider"}, {"WarningText", "Text"},
      {"SpeedText", "Text"},           {"MaxSpeedText", "Text"},            {"XPGained", "Text"},
      {"Sound", "Image"},              {"LevelComplete", "ButtonAnims"},    {"LevelFailed", "ButtonAnims"},
      {"PausePopUp", "ButtonAnims"},   {"ExitCanvas", "ButtonAnims"},       {"RateCanvas", "ButtonAnims"},
      {"ShareCanvas", "ButtonAnims"},  {"GamePlayUICanvas", "Canvas"},      {"Star1", "Image"},
      {"Star2", "Image"},              {"Star3", "Image"},                  {"LC_Star1", "Image"},
      {"LC_Star2", "Image"},           {"LC_Star3", "Image"},               {"LC_XP1", "Text"},
      {"LC_XP2", "Text"},              {"LC_XP3", "Text"},                  {"LC_XPEarned", "Text"},
      {"LC_RewardEarned", "Text"},     {"LC_LevleNo", "Text"},              {"LF_LevelNo", "Text"},
      {"LF_Title", "Text"},            {"CurrentLevel", "Text"},            {"TimerText", "GameTimerHandler"},
      {"Brake", "TrainBreakScript"},   {"Reverse", "TrainBreakScript"},     {"Horn", "HornCheckScript"},
  };
  for (const auto& [name, type] : lookedUp) {
    ASSERT_TRUE(byName.count(name)) << name;
    EXPECT_EQ(count[name], 1) << name << " must be unique: look-ups by name take the first";
    EXPECT_NE(Component(*byName[name], type), nullptr) << name << " has no " << type;
  }
  // Every popup is a canvas of its own, so the controller can hide it by disabling the canvas.
  for (const char* popup : {"LevelComplete", "LevelFailed", "PausePopUp", "ExitCanvas", "RateCanvas", "ShareCanvas"})
    EXPECT_NE(Component(*byName[popup], "Canvas"), nullptr) << popup;
  // The three level labels are numbered by appending " N" to their authored text.
  for (const char* label : {"LC_LevleNo", "LF_LevelNo", "CurrentLevel"}) EXPECT_EQ(Component(*byName[label], "Text")->at("text"), "Level");
  // The brake holds: isReverse false; the reverse button carries its two faces and its marker.
  EXPECT_FALSE(Component(*byName["Brake"], "TrainBreakScript")->at("isReverse").get<bool>());
  const Json& reverse = *Component(*byName["Reverse"], "TrainBreakScript");
  EXPECT_TRUE(reverse["isReverse"].get<bool>());
  EXPECT_EQ(reverse["ReverseButtons"].size(), 2u);
  EXPECT_EQ(reverse["reverseIndication"], "@GamePlayUICanvas/Reverse/ReverseIndication");
  // The switch slider springs back and reads -1..1; the power slider runs bottom to top from 0.
  EXPECT_NE(Component(*byName["DirectionChangeSlider"], "TrainDirectionChangeController"), nullptr);
  EXPECT_EQ(Component(*byName["DirectionChangeSlider"], "Slider")->at("minValue"), -1.0);
  EXPECT_EQ(Component(*byName["Accelerometer"], "Slider")->at("direction"), "BottomToTop");
  EXPECT_EQ(Component(*byName["Accelerometer"], "Slider")->at("minValue"), 0.0);
}

TEST(HudTest, CanvasButtonsCallTheDispatcherWithTheirOwnName) {
  const Json roots = DrivingInterface("Dispatcher");
  int buttons = 0;
  for (const Json& r : roots)
    Walk(r, "", [&](const std::string& path, const Json& o) {
      const Json* b = Component(o, "Button");
      if (!b) return;
      ++buttons;
      ASSERT_EQ(b->at("onClick").size(), 1u) << path;
      const Json& call = b->at("onClick")[0];
      EXPECT_EQ(call["target"], "@Dispatcher") << path;
      EXPECT_EQ(call["method"], "OnButtonClick") << path;
      EXPECT_EQ(call["argument"], o["name"]) << path;
    });
  // Pause, camera, light; resume, retry, home, sound; home, retry, next, video; retry, home,
  // video; play on, exit; rate, later, cancel; share, cancel.
  EXPECT_EQ(buttons, 21);
}
