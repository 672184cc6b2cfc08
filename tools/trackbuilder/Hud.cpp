/*
 * Builds the interface as a JSON array of seven canvases, one for driving and six popups. Each
 * comes from Canvas, the popups by way of Popup, and is then filled with labels, pictures and
 * buttons. Behaviour is written as data: Button records a call on the dispatcher with the button's
 * own name, while brake, reverse, horn and the sliders carry components of their own. Parts refer
 * to each other by path strings, so names and nesting must agree with those paths. A part is
 * filled before it is attached to its parent.
 */
#include "trackbuilder/Hud.h"

namespace trackbuilder {

namespace {

// Anchors as the points of a screen: (0, 0) bottom left, (1, 1) top right.
Json Rect(const glm::vec2& anchor, const glm::vec2& position, const glm::vec2& size) {
  // One point serves as both anchors and pivot, so the position runs from that point of the parent
  // to the same point of the element. Anchor (1, 1) with position (-20, -20) puts the element's
  // top right corner 20 inside the parent's top right corner.
  return Json{{"type", "RectTransform"}, {"anchorMin", V2(anchor)}, {"anchorMax", V2(anchor)}, {"pivot", V2(anchor)},
              {"anchoredPosition", V2(position)}, {"sizeDelta", V2(size)}};
}
// Fills the parent. With the anchors at opposite corners, sizeDelta is what is added to the
// parent's size, so zero means exactly as large.
Json Stretch() {
  return Json{{"type", "RectTransform"}, {"anchorMin", V2({0, 0})}, {"anchorMax", V2({1, 1})}, {"pivot", V2({0.5f, 0.5f})},
              {"anchoredPosition", V2({0, 0})}, {"sizeDelta", V2({0, 0})}};
}
// Position (0, 0) is the middle of the parent, with x to the right and y upwards.
Json Centered(const glm::vec2& position, const glm::vec2& size) {
  Json r = Rect({0.5f, 0.5f}, position, size);
  return r;
}

// The raycastTarget key is written only to switch pointer hits off. Anything that must be pressed
// keeps the default.
Json ImageC(const std::string& sprite, const glm::vec4& color = glm::vec4(1.0f), bool raycast = true) {
  Json i{{"type", "Image"}, {"sprite", sprite}, {"color", Rgba(color)}};
  if (!raycast) i["raycastTarget"] = false;
  return i;
}
// Text takes no pointer hits, so a label lying on a button leaves the press to the image behind
// it.
Json TextC(const std::string& text, int size, const glm::vec4& color = glm::vec4(1.0f), const std::string& align = "MiddleCenter",
           bool bold = true) {
  Json t{{"type", "Text"}, {"text", text}, {"fontSize", size}, {"color", Rgba(color)}, {"alignment", align}, {"raycastTarget", false}};
  if (bold) t["fontStyle"] = "Bold";
  t["horizontalOverflow"] = "Overflow";
  return t;
}

// Labels are bold throughout, as the bold argument of TextC is left at its default.
Obj Label(const std::string& name, Json rect, const std::string& text, int size, const glm::vec4& color = glm::vec4(1.0f),
          const std::string& align = "MiddleCenter") {
  Obj o(name);
  o.Add(std::move(rect)).Add(TextC(text, size, color, align));
  return o;
}

// An image for show that lets pointer hits through. The rect is component 0 and the image
// component 1, an order TopBar relies on for its stars.
Obj Picture(const std::string& name, Json rect, const std::string& sprite, const glm::vec4& color = glm::vec4(1.0f)) {
  Obj o(name);
  o.Add(std::move(rect)).Add(ImageC(sprite, color, false));
  return o;
}

// The path of the dispatcher is the only state, and Click is what reads it. Methods that make no
// click buttons are static.
class Interface {
 public:
  explicit Interface(std::string dispatcher) : dispatcher_(std::move(dispatcher)) {}

  // Each canvas is a root of its own. Which one lies on top is settled by its sorting order, not
  // by its place in this array.
  Json Build() {
    Json roots = Json::array();
    roots.push_back(Driving().json());
    roots.push_back(Pause().json());
    roots.push_back(Complete().json());
    roots.push_back(Failed().json());
    roots.push_back(Exit().json());
    roots.push_back(Rate().json());
    roots.push_back(Share().json());
    return roots;
  }

 private:
  // The button's name is the argument, so renaming a button changes what the dispatcher receives.
  // "Home", "Retry", "WatchVideo" and "Cancel" occur in more than one popup and send the same
  // argument from each.
  Json Click(const std::string& name) const {
    return Json{{"type", "Button"},
                {"onClick", Json::array({Json{{"target", Ref(dispatcher_)}, {"method", "OnButtonClick"}, {"argument", name}}})}};
  }

  Obj Button(const std::string& name, Json rect, const std::string& sprite, const std::string& label, int size = 26,
             const std::string& icon = "") const {
    Obj b(name);
    b.Add(std::move(rect)).Add(ImageC(sprite)).Add(Click(name));
    // With a label the icon sits at the left end and the label fills the rest.
    if (!icon.empty())
      b.Child(Picture("Icon", label.empty() ? Centered({0, 0}, {40, 40}) : Rect({0.0f, 0.5f}, {18, 0}, {40, 40}), icon));
    if (!label.empty()) {
      // The parameter of the same name was moved from above; this is a fresh rect for the label.
      Json rect = Stretch();
      // The stretched rect keeps its width and shifts by 24, so centred text moves right, away
      // from the icon.
      if (!icon.empty()) rect["anchoredPosition"] = V2({24, 0});
      b.Child(Label("Label", rect, label, size));
    }
    return b;
  }

  // Higher orders draw over lower ones: driving has 0, the pause and result popups 20 to 22, and
  // the exit, rate and share popups 30 to 32.
  static Obj Canvas(const std::string& name, int order) {
    Obj c(name);
    c.Add(Json{{"type", "Canvas"}, {"sortingOrder", order}});
    // A match of 0.5 weighs width and height equally: a 2560 x 720 window, twice as wide but
    // equally high, scales by about 1.41.
    c.Add(Json{{"type", "CanvasScaler"}, {"uiScaleMode", "ScaleWithScreenSize"}, {"referenceResolution", V2({1280, 720})},
               {"screenMatchMode", "MatchWidthOrHeight"}, {"matchWidthOrHeight", 0.5}});
    return c;
  }

  // A popup: its own canvas with a dimming overlay, the panel and its title; ButtonAnims shows
  // and hides it.
  static Obj Popup(const std::string& name, int order, Obj& panel, const std::string& title, const glm::vec2& size) {
    Obj c = Canvas(name, order);
    // The path is made from the canvas name, so the overlay must stay a direct child called "Dim".
    c.Add(Json{{"type", "ButtonAnims"}, {"blackScreen", true}, {"_blackTexture", Ref(name + "/Dim")}});
    // The overlay keeps its pointer hits, so while it shows, presses do not reach the driving
    // controls beneath it.
    c.Child(Obj("Dim").Add(Stretch()).Add(ImageC("white", {0.0f, 0.0f, 0.05f, 0.6f})));
    // The panel goes back through the parameter, not yet attached. The caller fills it and then
    // adds it to the canvas, after "Dim", so that it draws over the dimming.
    panel = Obj("Panel");
    panel.Add(Centered({0, 0}, size)).Add(ImageC("panel"));
    // The panel springs up from a little smaller when the popup shows.
    panel.Add(Json{{"type", "MoveUIBase"}, {"popup", true}, {"_val", 0.6}, {"time", 0.35}, {"effectType", "easeOutBack"}});
    // The title is 40 narrower than the panel, 20 on each side. An empty title makes no object,
    // which LevelFailed uses to add its own.
    if (!title.empty()) panel.Child(Label("Title", Rect({0.5f, 1.0f}, {0, -24}, {size.x - 40, 60}), title, 40, {1.0f, 0.85f, 0.3f, 1.0f}));
    return c;
  }

  // Later children draw over earlier ones, so the floating message comes last.
  Obj Driving() const {
    Obj c = Canvas("GamePlayUICanvas", 0);
    TopBar(c);
    PowerSlider(c);
    DrivingButtons(c);
    SwitchSlider(c);
    // The floating message rises from the middle of the screen.
    c.Child(Label("WarningText", Rect({0.5f, 0.5f}, {0, 60}, {900, 80}), "", 48));
    return c;
  }

  // Top bar: pause on the left, readouts in the middle, camera and lights on the right.
  void TopBar(Obj& c) const {
    c.Child(Button("PauseButton", Rect({0, 1}, {20, -20}, {84, 84}), "button_blue", "", 26, "pause"));
    Obj speed("SpeedPanel");
    speed.Add(Rect({0.5f, 1.0f}, {0, -12}, {250, 112})).Add(ImageC("panel", {1, 1, 1, 0.92f}, false));
    speed.Child(Label("SpeedText", Rect({0.5f, 0.5f}, {-30, 8}, {150, 80}), "0", 64));
    speed.Child(Label("SpeedUnit", Rect({0.5f, 0.0f}, {-30, 6}, {150, 26}), "SPEED", 18, {0.75f, 0.8f, 0.9f, 1.0f}));
    // The limit in force, as a round board beside the speed.
    Obj limit("SpeedLimit");
    limit.Add(Rect({1.0f, 0.5f}, {-14, 0}, {76, 76})).Add(ImageC("circle", {0.85f, 0.1f, 0.08f, 1.0f}, false));
    // A face of 58 on a board of 76 leaves a red ring 9 wide.
    limit.Child(Picture("Face", Centered({0, 0}, {58, 58}), "circle"));
    limit.Child(Label("MaxSpeedText", Stretch(), "10", 30, {0.05f, 0.05f, 0.05f, 1.0f}));
    speed.Child(limit);
    c.Child(speed);
    Obj timer("TimerPanel");
    timer.Add(Rect({0.5f, 1.0f}, {-250, -20}, {170, 64})).Add(ImageC("panel", {1, 1, 1, 0.92f}, false));
    Obj timerText = Label("TimerText", Stretch(), "00:00", 36);
    timerText.Add(Json{{"type", "GameTimerHandler"}, {"BaseColor", Rgba({1, 1, 1, 1})}, {"AlertColor", Rgba({1.0f, 0.2f, 0.15f, 1.0f})}});
    timer.Child(timerText);
    c.Child(timer);
    Obj xp("XPPanel");
    // The panels hang from the top centre: the timer covers x -335 to -165, the speed -125 to 125
    // and this one 150 to 410, so widening one means moving its neighbour.
    xp.Add(Rect({0.5f, 1.0f}, {280, -20}, {260, 64})).Add(ImageC("panel", {1, 1, 1, 0.92f}, false));
    xp.Child(Label("XPUnit", Rect({0.0f, 0.5f}, {14, 0}, {40, 30}), "XP", 18, {0.75f, 0.8f, 0.9f, 1.0f}, "MiddleLeft"));
    xp.Child(Label("XPGained", Rect({0.0f, 0.5f}, {46, 0}, {80, 50}), "0", 30, {1, 1, 1, 1}, "MiddleLeft"));
    // Empty slots, with the stars over them shown as they are earned.
    for (int i = 1; i <= 3; ++i) {
      // The slots fill from the right end: star 3 sits at -12, star 2 at -50 and star 1 at -88,
      // with gaps of 2 between them.
      const Json at = Rect({1.0f, 0.5f}, {-12.0f - 38.0f * static_cast<float>(3 - i), 0}, {36, 36});
      xp.Child(Picture("StarSlot" + std::to_string(i), at, "star_empty"));
      Obj star = Picture("Star" + std::to_string(i), at, "star");
      // Component 1 is the image that Picture adds after the rect. Only the image is disabled; the
      // object itself stays active.
      star.json()["components"][1]["enabled"] = false;
      xp.Child(star);
    }
    c.Child(xp);
    c.Child(Button("CameraButton", Rect({1, 1}, {-20, -20}, {84, 84}), "button_blue", "CAM", 22));
    // The offset of 116 is the camera button's margin of 20 and width of 84, plus a gap of 12.
    c.Child(Button("Light", Rect({1, 1}, {-116, -20}, {84, 84}), "button_blue", "LIGHT", 18));
  }

  // The power slider on the left, bottom to top.
  static void PowerSlider(Obj& c) {
    Obj accel("Accelerometer");
    accel.Add(Rect({0.0f, 0.0f}, {40, 40}, {90, 400}));
    accel.Child(Obj("Background").Add(Stretch()).Add(ImageC("slider_track")));
    Obj fillArea("FillArea");
    fillArea.Add(Stretch());
    // The fill lets pointer hits through, so they land on the track behind it.
    fillArea.Child(Obj("Fill").Add(Stretch()).Add(ImageC("slider_fill", {0.3f, 0.9f, 0.4f, 1.0f}, false)));
    accel.Child(fillArea);
    Obj handleArea("HandleArea");
    handleArea.Add(Stretch());
    // The slider stretches its handle across the track: the size is what it adds to that.
    handleArea.Child(Obj("Handle").Add(Centered({0, 0}, {26, 56})).Add(ImageC("slider_handle_vertical")));
    accel.Child(handleArea);
    accel.Child(Label("PowerLabel", Rect({0.5f, 1.0f}, {0, 34}, {120, 30}), "POWER", 20));
    // These paths start at the canvas, so they hold only while this slider hangs directly under
    // "GamePlayUICanvas" with the areas nested as above.
    accel.Add(Json{{"type", "Slider"},
                   {"direction", "BottomToTop"},
                   {"minValue", 0.0},
                   {"maxValue", 1.0},
                   {"value", 0.0},
                   {"fillRect", Ref("GamePlayUICanvas/Accelerometer/FillArea/Fill")},
                   {"handleRect", Ref("GamePlayUICanvas/Accelerometer/HandleArea/Handle")},
                   {"targetGraphic", Ref("GamePlayUICanvas/Accelerometer/HandleArea/Handle")}});
    c.Child(accel);
  }

  // Brake, reverse and horn on the right, under the thumb.
  static void DrivingButtons(Obj& c) {
    Obj brake("Brake");
    brake.Add(Rect({1, 0}, {-40, 40}, {150, 150})).Add(ImageC("button_red"));
    brake.Child(Picture("Icon", Centered({0, 12}, {70, 70}), "brake"));
    brake.Child(Label("Label", Rect({0.5f, 0.0f}, {0, 12}, {150, 30}), "BRAKE", 22));
    // Brake and reverse share this component and differ by isReverse. Neither goes through Click,
    // so the dispatcher gets no call from them.
    brake.Add(Json{{"type", "TrainBreakScript"}, {"isReverse", false}});
    c.Child(brake);
    Obj reverse("Reverse");
    // The brake ends 190 from the right edge, so 210 leaves a gap of 20.
    reverse.Add(Rect({1, 0}, {-210, 40}, {110, 110})).Add(ImageC("button_blue"));
    reverse.Child(Picture("Icon", Centered({0, 10}, {50, 50}), "arrow_down"));
    reverse.Child(Label("Label", Rect({0.5f, 0.0f}, {0, 8}, {110, 26}), "REVERSE", 16));
    Obj indication("ReverseIndication");
    // Starts hidden; the reverse button's component below holds a reference to it.
    indication.Active(false);
    indication.Add(Rect({0.5f, 1.0f}, {0, 40}, {150, 34})).Add(ImageC("button_red", {1, 1, 1, 0.9f}, false));
    indication.Child(Label("Label", Stretch(), "IN REVERSE", 18));
    reverse.Child(indication);
    reverse.Add(Json{{"type", "TrainBreakScript"},
                     {"isReverse", true},
                     {"ReverseButtons", Json::array({"button_red", "button_blue"})},
                     {"reverseIndication", Ref("GamePlayUICanvas/Reverse/ReverseIndication")}});
    c.Child(reverse);
    Obj horn("Horn");
    // Centred over the brake: both middles lie 115 from the right edge, and 210 is 20 above the
    // brake's top.
    horn.Add(Rect({1, 0}, {-60, 210}, {110, 110})).Add(ImageC("button"));
    horn.Child(Picture("Icon", Centered({0, 8}, {60, 60}), "horn"));
    horn.Child(Label("Label", Rect({0.5f, 0.0f}, {0, 8}, {110, 26}), "HORN", 18));
    horn.Add(Json{{"type", "HornCheckScript"}});
    c.Child(horn);
  }

  // The switch slider: swipe left or right when a switch ahead asks for it; it springs back.
  static void SwitchSlider(Obj& c) {
    Obj sw("DirectionChangeSlider");
    sw.Add(Rect({0.5f, 0.0f}, {0, 36}, {360, 70}));
    sw.Child(Obj("Background").Add(Stretch()).Add(ImageC("slider_track")));
    sw.Child(Picture("ArrowLeft", Rect({0.0f, 0.5f}, {14, 0}, {44, 44}), "arrow_left"));
    sw.Child(Picture("ArrowRight", Rect({1.0f, 0.5f}, {-14, 0}, {44, 44}), "arrow_right"));
    Obj swHandleArea("HandleArea");
    swHandleArea.Add(Stretch());
    // As with the power handle, the size across the track is an addition: 14 on a track of 70
    // makes the handle 84 high, while 80 is its width.
    swHandleArea.Child(Obj("Handle").Add(Centered({0, 0}, {80, 14})).Add(ImageC("slider_handle")));
    sw.Child(swHandleArea);
    sw.Child(Label("SwitchLabel", Rect({0.5f, 1.0f}, {0, 40}, {240, 26}), "SWITCH", 18));
    // The range is even on both sides, so the resting value 0 puts the handle in the middle. There
    // is no fill.
    sw.Add(Json{{"type", "Slider"},
                {"direction", "LeftToRight"},
                {"minValue", -1.0},
                {"maxValue", 1.0},
                {"value", 0.0},
                {"handleRect", Ref("GamePlayUICanvas/DirectionChangeSlider/HandleArea/Handle")},
                {"targetGraphic", Ref("GamePlayUICanvas/DirectionChangeSlider/HandleArea/Handle")}});
    sw.Add(Json{{"type", "TrainDirectionChangeController"}});
    c.Child(sw);
  }

  Obj Pause() const {
    Obj panel("Panel");
    Obj c = Popup("PausePopUp", 20, panel, "PAUSED", {560, 440});
    // The title ends 84 below the panel's top, so 92 leaves 8 between the two lines.
    panel.Child(Label("CurrentLevel", Rect({0.5f, 1.0f}, {0, -92}, {400, 40}), "Level", 30));
    panel.Child(Button("Resume", Centered({0, 40}, {300, 80}), "button_green", "RESUME", 30, "play"));
    panel.Child(Button("Retry", Centered({-80, -60}, {140, 80}), "button", "", 26, "retry"));
    panel.Child(Button("Home", Centered({80, -60}, {140, 80}), "button", "", 26, "home"));
    // The panel reaches down to y -220 and this button to -195, so little room is left below it.
    Obj sound = Button("Sound", Centered({0, -160}, {220, 70}), "button_green", "SOUND", 24);
    panel.Child(sound);
    c.Child(panel);
    return c;
  }

  Obj Complete() const {
    Obj panel("Panel");
    Obj c = Popup("LevelComplete", 21, panel, "LEVEL COMPLETE", {760, 560});
    panel.Child(Label("LC_LevleNo", Rect({0.5f, 1.0f}, {0, -88}, {400, 40}), "Level", 30));
    for (int i = 1; i <= 3; ++i) {
      // Gives x -160, 0 and 160 for the three stars, each drawn over its empty slot.
      const float x = -160.0f + 160.0f * static_cast<float>(i - 1);
      panel.Child(Picture("LC_StarSlot" + std::to_string(i), Centered({x, 90}, {110, 110}), "star_empty"));
      // Earned stars pop in one after another.
      Obj star = Picture("LC_Star" + std::to_string(i), Centered({x, 90}, {110, 110}), "star");
      // The delays are 0.55, 0.8 and 1.05. The first star starts after the panel's own 0.35
      // spring, and each later one before the previous has finished its 0.4.
      star.Add(Json{{"type", "MoveUIBase"}, {"popup", true}, {"_val", 0.2}, {"time", 0.4}, {"delay", Round(0.3f + 0.25f * static_cast<float>(i))},
                    {"effectType", "easeOutBack"}});
      panel.Child(star);
      panel.Child(Label("LC_XP" + std::to_string(i), Centered({x, 18}, {150, 30}), "", 20, {0.8f, 0.85f, 0.95f, 1.0f}));
    }
    panel.Child(Label("XPCaption", Centered({-150, -28}, {200, 34}), "XP", 24, {0.75f, 0.8f, 0.9f, 1.0f}));
    panel.Child(Label("LC_XPEarned", Centered({-150, -64}, {220, 44}), "", 36));
    panel.Child(Picture("CoinIcon", Centered({150, -28}, {34, 34}), "coin"));
    panel.Child(Label("LC_RewardEarned", Centered({150, -64}, {220, 44}), "", 36, {1.0f, 0.85f, 0.3f, 1.0f}));
    panel.Child(Button("Home", Centered({-240, -200}, {140, 80}), "button", "", 26, "home"));
    panel.Child(Button("Retry", Centered({-80, -200}, {140, 80}), "button", "", 26, "retry"));
    panel.Child(Button("NextLevel", Centered({130, -200}, {220, 80}), "button_green", "NEXT", 30, "play"));
    panel.Child(Button("WatchVideo", Centered({150, -120}, {170, 52}), "button_blue", "+500", 22, "coin"));
    c.Child(panel);
    return c;
  }

  Obj Failed() const {
    Obj panel("Panel");
    Obj c = Popup("LevelFailed", 22, panel, "", {640, 460});
    // Takes the place and size of the usual title, but under its own name and in red.
    panel.Child(Label("LF_Title", Rect({0.5f, 1.0f}, {0, -24}, {600, 60}), "Time Out !", 40, {1.0f, 0.4f, 0.3f, 1.0f}));
    panel.Child(Label("LF_LevelNo", Rect({0.5f, 1.0f}, {0, -92}, {400, 40}), "Level", 30));
    panel.Child(Button("Retry", Centered({-110, -40}, {180, 90}), "button_green", "", 26, "retry"));
    panel.Child(Button("Home", Centered({110, -40}, {180, 90}), "button", "", 26, "home"));
    panel.Child(Button("WatchVideo", Centered({0, -145}, {260, 70}), "button_blue", "+500", 24, "coin"));
    c.Child(panel);
    return c;
  }

  Obj Exit() const {
    Obj panel("Panel");
    // Order 30 puts this popup above the pause and result popups.
    Obj c = Popup("ExitCanvas", 30, panel, "LEAVE THE LEVEL?", {600, 320});
    panel.Child(Button("PlayOn", Centered({-130, -50}, {220, 90}), "button_green", "PLAY ON", 28));
    panel.Child(Button("Exit", Centered({130, -50}, {220, 90}), "button_red", "EXIT", 28));
    c.Child(panel);
    return c;
  }

  Obj Rate() const {
    Obj panel("Panel");
    Obj c = Popup("RateCanvas", 31, panel, "ENJOYING THE RIDE?", {640, 360});
    // The stars are pictures at x -160 to 160 in steps of 80 and cannot be pressed; the answer
    // comes from the buttons below.
    for (int i = 0; i < 5; ++i) panel.Child(Picture("RateStar" + std::to_string(i + 1), Centered({-160.0f + 80.0f * static_cast<float>(i), 40}, {64, 64}), "star"));
    panel.Child(Button("Rate", Centered({-190, -90}, {170, 80}), "button_green", "RATE", 26));
    panel.Child(Button("Later", Centered({0, -90}, {170, 80}), "button", "LATER", 26));
    panel.Child(Button("Cancel", Centered({190, -90}, {170, 80}), "button_red", "NO", 26));
    c.Child(panel);
    return c;
  }

  Obj Share() const {
    Obj panel("Panel");
    Obj c = Popup("ShareCanvas", 32, panel, "SHARE YOUR RUN", {600, 320});
    panel.Child(Button("Share", Centered({-130, -50}, {220, 90}), "button_green", "SHARE", 28));
    panel.Child(Button("Cancel", Centered({130, -50}, {220, 90}), "button_red", "CANCEL", 28));
    c.Child(panel);
    return c;
  }

  // A plain path; Ref puts the "@" in front when Click writes it.
  std::string dispatcher_;
};

}  // namespace

Json DrivingInterface(const std::string& dispatcher) { return Interface(dispatcher).Build(); }

}  // namespace trackbuilder
