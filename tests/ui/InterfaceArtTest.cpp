// The game's interface art: every picture the scenes name is there, and the stretchable ones
// keep their corners.
#include <gtest/gtest.h>

#include "platform/render/ImageLibrary.h"
#include "platform/ui/SpriteField.h"

namespace {

// Looks each name up both in the library and through FindSprite and expects the very same object,
// whose texture carries the name asked for.
TEST(InterfaceArt, EveryPictureIsRegisteredAndFoundByScenes) {
  struct Case {
    const char* name;
    bool nineSlice;
  };
  const Case cases[] = {
      {"button", true},       {"button_green", true},  {"button_red", true},     {"button_blue", true},
      {"panel", true},        {"panel_light", true},   {"slider_track", true},   {"slider_fill", true},
      {"slider_handle_vertical", true},                {"slider_handle", false}, {"star", false},
      {"star_empty", false},  {"arrow_left", false},   {"arrow_right", false},   {"arrow_up", false},
      {"arrow_down", false},  {"play", false},         {"pause", false},         {"home", false},
      {"retry", false},       {"lock", false},         {"coin", false},          {"hand", false},
      {"horn", false},        {"brake", false},        {"circle", false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(ImageLibrary::Has(c.name)) << c.name;
    const auto sprite = FindSprite(c.name);
    // An ASSERT ends the whole test, leaving later names unchecked, because the lines below
    // dereference sprite.
    ASSERT_NE(sprite, nullptr) << c.name;
    EXPECT_EQ(sprite, ImageLibrary::Get(c.name)) << c.name << ": one picture per name";
    EXPECT_EQ(sprite->texture->name, c.name);
    // The border is compared as a whole, so one non-zero side counts as stretchable, while a plain
    // picture needs all four sides at exactly 0.
    EXPECT_EQ(sprite->border != glm::vec4(0.0f), c.nineSlice) << c.name;
  }
}

}  // namespace
