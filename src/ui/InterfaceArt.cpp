// The game's interface art, drawn in code so it is crisp at any window size and needs no image
// files: buttons, panels, stars, slider parts, arrows and icons. Every picture is registered by
// name in the image library, where the scenes' sprite fields find it:
//   "button" (orange), "button_green", "button_red", "button_blue", "panel", "panel_light",
//   "star", "star_empty", "slider_track", "slider_fill", "slider_handle", "slider_handle_vertical",
//   "arrow_left", "arrow_right", "arrow_up", "arrow_down", "play", "pause", "home", "retry",
//   "lock", "coin", "hand", "horn", "brake", "circle".
// Buttons, panels and slider parts carry nine-slice borders so they stretch without blurring
// their rounded corners.
#include <cmath>
#include <functional>
#include <glm/gtc/constants.hpp>
#include <map>
#include <string>

#include "platform/render/ImageDraw.h"
#include "platform/render/ImageLibrary.h"

namespace {

using namespace ImageDraw;
using glm::vec2;
using glm::vec4;

// Colour channels run from 0 to 255 but alpha from 0 to 1. Dividing by 255.0f keeps the fractions
// that whole-number division would lose.
vec4 Rgb(int r, int g, int b, float a = 1.0f) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

// A glossy pill button: drop shadow, dark rim, gradient body, light band along the top.
std::shared_ptr<Sprite> Button(vec4 top, vec4 bottom, vec4 rim) {
  // Layers are painted back to front. The shadow sits 4 pixels below the rim, and the body is
  // inset by 4 so the rim shows around it. The body runs from y 8 to 84, which is why its gradient
  // has the same two ends; move them together.
  auto t = std::make_shared<Texture2D>(128, 96);
  FillRoundedRect(*t, {4, 8, 120, 84}, 28, Solid(vec4(0, 0, 0, 0.35f)));
  FillRoundedRect(*t, {4, 4, 120, 84}, 28, Solid(rim));
  FillRoundedRect(*t, {8, 8, 112, 76}, 24, VerticalGradient(top, bottom, 8, 84));
  FillRoundedRect(*t, {14, 11, 100, 28}, 14, VerticalGradient(vec4(1, 1, 1, 0.45f), vec4(1, 1, 1, 0.05f), 11, 39));
  // The corners reach 32 pixels in, a margin of 4 plus a radius of 28, so a border of 36 keeps the
  // whole curve out of the stretched part. That leaves a middle of 56 by 24 to stretch.
  return Sprite::Create(t, 100.0f, {36, 36, 36, 36});
}

std::shared_ptr<Sprite> Panel(vec4 top, vec4 bottom, vec4 rim) {
  // Layered like Button, with a rim of 5 pixels. The corners end 28 pixels in, inside the border
  // of 40, and 48 by 48 pixels are left to stretch.
  auto t = std::make_shared<Texture2D>(128, 128);
  FillRoundedRect(*t, {2, 6, 124, 120}, 26, Solid(vec4(0, 0, 0, 0.3f)));
  FillRoundedRect(*t, {2, 2, 124, 120}, 26, Solid(rim));
  FillRoundedRect(*t, {7, 7, 114, 110}, 22, VerticalGradient(top, bottom, 7, 117));
  return Sprite::Create(t, 100.0f, {40, 40, 40, 40});
}

std::shared_ptr<Sprite> Star(bool filled) {
  auto t = std::make_shared<Texture2D>(128, 128);
  // Both kinds of star share this outline and shadow, so swapping one picture for the other does
  // not shift the star on screen.
  const auto shadow = StarCorners({64, 69}, 60, 26);
  const auto star = StarCorners({64, 66}, 58, 25);
  FillPolygon(*t, shadow, Solid(vec4(0, 0, 0, 0.3f)));
  if (filled) {
    FillPolygon(*t, star, VerticalGradient(Rgb(255, 236, 110), Rgb(247, 160, 20), 10, 110));
    FillPolygon(*t, StarCorners({64, 62}, 34, 15), Solid(vec4(1, 1, 0.85f, 0.35f)));
    // Stroked last, so the outline stays clear of the fill and the highlight.
    StrokePolygon(*t, star, 5, Solid(Rgb(170, 90, 10)));
  } else {
    FillPolygon(*t, star, Solid(Rgb(60, 70, 90, 0.85f)));
    StrokePolygon(*t, star, 5, Solid(Rgb(150, 160, 180)));
  }
  return Sprite::Create(t);
}

std::shared_ptr<Sprite> Icon(const std::function<void(Texture2D&)>& draw) {
  // Each icon gets a canvas of 128 by 128, which is why the drawings below centre on (64, 64). No
  // borders are passed, unlike the buttons and panels.
  auto t = std::make_shared<Texture2D>(128, 128);
  draw(*t);
  return Sprite::Create(t);
}

// White icons on a transparent ground with a soft dark outline, so they read on any button.
void Shape(Texture2D& t, const std::vector<vec2>& pts) {
  // The stroke goes first so that the white fill covers whatever part of it lies inside the shape;
  // the other way round it would darken the icon's edge.
  StrokePolygon(t, pts, 8, Solid(vec4(0, 0, 0, 0.35f)));
  FillPolygon(t, pts, Solid(vec4(1)));
}

std::map<std::string, std::function<std::shared_ptr<Sprite>()>, std::less<>> Makers() {
  // The map holds functions, so building it draws nothing. A name used twice would silently keep
  // only the later picture.
  std::map<std::string, std::function<std::shared_ptr<Sprite>()>, std::less<>> m;
  m["button"] = [] { return Button(Rgb(255, 190, 60), Rgb(240, 110, 20), Rgb(120, 50, 10)); };
  m["button_green"] = [] { return Button(Rgb(150, 230, 80), Rgb(50, 160, 40), Rgb(20, 80, 20)); };
  m["button_red"] = [] { return Button(Rgb(255, 110, 90), Rgb(200, 30, 30), Rgb(100, 10, 10)); };
  m["button_blue"] = [] { return Button(Rgb(100, 190, 255), Rgb(30, 100, 210), Rgb(10, 40, 100)); };
  m["panel"] = [] { return Panel(Rgb(40, 70, 120, 0.92f), Rgb(20, 35, 70, 0.92f), Rgb(230, 240, 255)); };
  m["panel_light"] = [] { return Panel(Rgb(255, 250, 235), Rgb(235, 220, 190), Rgb(120, 80, 40)); };
  m["star"] = [] { return Star(true); };
  m["star_empty"] = [] { return Star(false); };
  m["slider_track"] = [] {
    auto t = std::make_shared<Texture2D>(64, 32);
    // The radius is half the height of 30, which makes the ends full half-circles.
    FillRoundedRect(*t, {1, 1, 62, 30}, 15, Solid(Rgb(15, 20, 30, 0.9f)));
    FillRoundedRect(*t, {4, 4, 56, 24}, 12, VerticalGradient(Rgb(40, 45, 60), Rgb(80, 90, 110), 4, 28));
    // Borders of 16 at the sides and 15 above and below keep the round ends whole, leaving 32
    // columns and 2 rows to stretch.
    return Sprite::Create(t, 100.0f, {16, 15, 16, 15});
  };
  m["slider_fill"] = [] {
    auto t = std::make_shared<Texture2D>(64, 32);
    // This is the same rectangle as the track's inner groove, so a fill laid over a track of equal
    // size leaves the dark edge showing. Change the two together.
    FillRoundedRect(*t, {4, 4, 56, 24}, 12, VerticalGradient(Rgb(170, 255, 120), Rgb(40, 170, 50), 4, 28));
    FillRoundedRect(*t, {9, 6, 46, 8}, 4, Solid(vec4(1, 1, 1, 0.35f)));
    return Sprite::Create(t, 100.0f, {16, 15, 16, 15});
  };
  m["slider_handle"] = [] {
    auto t = std::make_shared<Texture2D>(96, 96);
    FillCircle(*t, {48, 52}, 42, Solid(vec4(0, 0, 0, 0.35f)));
    FillCircle(*t, {48, 48}, 42, Solid(Rgb(90, 100, 120)));
    // The radius of 37 inside 42 leaves a rim of 5, and the gradient spans this disc exactly, from
    // 48 - 37 = 11 to 48 + 37 = 85.
    FillCircle(*t, {48, 48}, 37, VerticalGradient(Rgb(255, 255, 255), Rgb(190, 200, 215), 11, 85));
    FillCircle(*t, {48, 48}, 14, Solid(Rgb(240, 130, 30)));
    return Sprite::Create(t);
  };
  m["slider_handle_vertical"] = [] {
    auto t = std::make_shared<Texture2D>(128, 64);
    FillRoundedRect(*t, {4, 8, 120, 52}, 16, Solid(vec4(0, 0, 0, 0.35f)));
    FillRoundedRect(*t, {4, 4, 120, 52}, 16, Solid(Rgb(60, 60, 70)));
    FillRoundedRect(*t, {8, 8, 112, 44}, 12, VerticalGradient(Rgb(230, 230, 235), Rgb(150, 155, 165), 8, 52));
    // Three grip lines at y 18, 28 and 38. With a height of 4 they span 18 to 42, centred on the
    // body's middle at 30.
    for (int i = 0; i < 3; ++i) FillRoundedRect(*t, {30, 18.0f + 10.0f * float(i), 68, 4}, 2, Solid(Rgb(90, 90, 100)));
    return Sprite::Create(t, 100.0f, {20, 20, 20, 20});
  };
  // The right arrow is the base for the other three. Its box is centred on (64, 64), the point
  // they turn about, so all four stay centred.
  m["arrow_right"] = [] { return Icon([](Texture2D& t) { Shape(t, ArrowCorners({16, 24, 96, 80})); }); };
  m["arrow_left"] = [] {
    return Icon([](Texture2D& t) { Shape(t, Rotated(ArrowCorners({16, 24, 96, 80}), {64, 64}, glm::pi<float>())); });
  };
  // Heights grow down the picture, so a negative quarter turn points the arrow up and a positive
  // one points it down.
  m["arrow_up"] = [] {
    return Icon([](Texture2D& t) { Shape(t, Rotated(ArrowCorners({16, 24, 96, 80}), {64, 64}, -glm::half_pi<float>())); });
  };
  m["arrow_down"] = [] {
    return Icon([](Texture2D& t) { Shape(t, Rotated(ArrowCorners({16, 24, 96, 80}), {64, 64}, glm::half_pi<float>())); });
  };
  m["play"] = [] { return Icon([](Texture2D& t) { Shape(t, {{36, 20}, {108, 64}, {36, 108}}); }); };
  m["pause"] = [] {
    return Icon([](Texture2D& t) {
      // Two bars 24 wide with a gap of 20, mirrored about x 64.
      Shape(t, {{30, 22}, {54, 22}, {54, 106}, {30, 106}});
      Shape(t, {{74, 22}, {98, 22}, {98, 106}, {74, 106}});
    });
  };
  m["home"] = [] {
    return Icon([](Texture2D& t) {
      // One outline walked from the roof's tip, with the doorway from x 54 to 74 cut in as a notch
      // in the bottom edge. The corners must stay in this order or the outline would cross itself.
      Shape(t, {{64, 14}, {116, 62}, {100, 62}, {100, 112}, {74, 112}, {74, 80}, {54, 80}, {54, 112}, {28, 112},
                {28, 62}, {12, 62}});
    });
  };
  m["retry"] = [] {
    return Icon([](Texture2D& t) {
      const float pi = glm::pi<float>();
      // The arc covers 1.65 pi, about 297 degrees, and leaves a gap at the upper right for the
      // arrowhead. The dark pass is 6 wider than the white one over it, which gives the outline.
      StrokeArc(t, {64, 66}, 38, 22, -0.2f * pi, 1.45f * pi, Solid(vec4(0, 0, 0, 0.35f)));
      StrokeArc(t, {64, 66}, 38, 16, -0.2f * pi, 1.45f * pi, Solid(vec4(1)));
      Shape(t, {{84, 8}, {112, 44}, {70, 48}});
    });
  };
  m["lock"] = [] {
    return Icon([](Texture2D& t) {
      // Angles from pi to 2 pi are the upper half here because y grows downwards. The shackle ends
      // at y 54, just where the body begins.
      StrokeArc(t, {64, 54}, 26, 14, glm::pi<float>(), 2.0f * glm::pi<float>(), Solid(Rgb(200, 205, 215)));
      FillRoundedRect(t, {26, 54, 76, 60}, 10, VerticalGradient(Rgb(255, 215, 90), Rgb(210, 140, 20), 54, 114));
      StrokeRoundedRect(t, {26, 54, 76, 60}, 10, 4, Solid(Rgb(120, 70, 10)));
      FillCircle(t, {64, 78}, 8, Solid(Rgb(90, 50, 10)));
      FillRoundedRect(t, {60, 80, 8, 20}, 3, Solid(Rgb(90, 50, 10)));
    });
  };
  m["coin"] = [] {
    return Icon([](Texture2D& t) {
      FillCircle(t, {64, 68}, 54, Solid(vec4(0, 0, 0, 0.3f)));
      FillCircle(t, {64, 64}, 54, Solid(Rgb(190, 110, 10)));
      // A radius of 46 on a disc of 54 leaves a rim of 8, and the gradient runs over the inner
      // disc's height, 18 to 110.
      FillCircle(t, {64, 64}, 46, VerticalGradient(Rgb(255, 235, 120), Rgb(240, 170, 30), 18, 110));
      FillPolygon(t, StarCorners({64, 66}, 28, 12), Solid(Rgb(200, 120, 15)));
    });
  };
  m["hand"] = [] {
    // The pointing hand of the tutorial: index finger up, the other fingers folded.
    return Icon([](Texture2D& t) {
      const vec4 skin = Rgb(255, 224, 190), edge = Rgb(120, 70, 40);
      // Both dark shapes come before both skin shapes, which are 4 pixels smaller on every side.
      // Finger and fist then merge into one hand; finishing the finger first would let the fist's
      // dark edge cut across it.
      FillRoundedRect(t, {50, 6, 26, 72}, 13, Solid(edge));
      FillRoundedRect(t, {30, 50, 76, 70}, 22, Solid(edge));
      FillRoundedRect(t, {54, 10, 18, 68}, 9, Solid(skin));
      FillRoundedRect(t, {34, 54, 68, 62}, 18, Solid(skin));
      for (int i = 0; i < 2; ++i) FillRoundedRect(t, {74.0f, 62.0f + 14.0f * float(i), 26, 4}, 2, Solid(edge));
    });
  };
  m["horn"] = [] {
    return Icon([](Texture2D& t) {
      // The corners mirror about y 64: the narrow end runs from 52 to 76 and the mouth from 18 to
      // 110.
      Shape(t, {{14, 52}, {40, 52}, {96, 18}, {104, 18}, {104, 110}, {96, 110}, {40, 76}, {14, 76}});
    });
  };
  m["brake"] = [] {
    return Icon([](Texture2D& t) {
      // A dark ring of 18 under a white one of 12 makes the outline; the bar and dot inside form
      // an exclamation mark.
      StrokeCircle(t, {64, 64}, 44, 18, Solid(vec4(0, 0, 0, 0.35f)));
      StrokeCircle(t, {64, 64}, 44, 12, Solid(vec4(1)));
      FillRoundedRect(t, {56, 30, 16, 44}, 6, Solid(vec4(1)));
      FillCircle(t, {64, 90}, 9, Solid(vec4(1)));
    });
  };
  m["circle"] = [] { return Icon([](Texture2D& t) { FillCircle(t, {64, 64}, 62, Solid(vec4(1))); }); };
  return m;
}

// Registered while the program starts, so every scene of the game finds its art by name.
[[maybe_unused]] const bool kRegistered = [] {
  // Normally runs before main, in no fixed order with the globals of other source files, so
  // Register must not depend on one of them being built already. The makers can be moved out
  // because the map is a temporary that lives until the loop ends.
  for (auto& [name, make] : Makers()) ImageLibrary::Register(name, std::move(make));
  return true;
}();

}  // namespace
