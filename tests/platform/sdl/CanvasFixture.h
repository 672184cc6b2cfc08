/*
 * Builds a complete interface page in code and returns its root object. Element creates a named
 * object with a RectTransform, Picture and Label put an image or a text on one, and
 * BuildLanguageCanvas assembles the page from these three. Objects are created straight in the
 * global Engine and sprites come from ImageLibrary, so both must be ready before the call. Nothing
 * is cached: a second call creates a second page.
 */
#pragma once
// An interface page for the image tests and the benchmark: a panel with a title, a line in each
// of the game's twelve languages, buttons with icons, stars, a slider and a radial progress ring,
// laid out for 1280 x 720 and scaled to the window.
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/ImageLibrary.h"
#include "platform/text/ArabicShaping.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace fixture {

// Both anchors get the same point, so size is the element's real size and pos its offset from that
// point of the parent. An anchor of (0.5, 1) with pos (0, -52) lies 52 units below the middle of
// the parent's top edge.
inline RectTransform* Element(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
  GameObject* g = Engine::Get().CreateObject(name, parent);
  auto* rt = g->AddComponent<RectTransform>();
  rt->SetAnchorMin(anchor);
  rt->SetAnchorMax(anchor);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return rt;
}

inline Image* Picture(const std::string& name, Transform* parent, const char* art, glm::vec2 anchor, glm::vec2 pos,
                      glm::vec2 size, Color color = Color::White()) {
  RectTransform* rt = Element(name, parent, anchor, pos, size);
  auto* img = rt->gameObject().AddComponent<Image>();
  img->sprite = ImageLibrary::Get(art);
  // A sprite with a border is drawn sliced, so its corners keep their shape when the panel or a
  // button is stretched. The null test comes first because the border is read through the pointer;
  // without a sprite the type is Simple.
  img->type = img->sprite && img->sprite->border != glm::vec4(0.0f) ? Image::Type::Sliced : Image::Type::Simple;
  img->color = color;
  return img;
}

inline Text* Label(const std::string& name, Transform* parent, const std::string& s, glm::vec2 anchor, glm::vec2 pos,
                   glm::vec2 size, int fontSize, TextAnchor align, Color color = Color::White()) {
  RectTransform* rt = Element(name, parent, anchor, pos, size);
  auto* t = rt->gameObject().AddComponent<Text>();
  t->text = s;
  t->fontSize = fontSize;
  t->alignment = align;
  t->color = color;
  return t;
}

// The order matters to BuildLanguageCanvas: entries 0 to 5 fill the left column and 6 to 11 the
// right, and entry 11 is the one it shapes as Arabic and aligns to the right.
inline const char* const kLanguageLines[12] = {
    "English: Start the train!",        "Français : Démarrez le train !", "Español: ¡Arranca el tren!",
    "Português: Ligue o comboio!",      "Italiano: Avvia il treno!",      "Nederlands: Start de trein!",
    "Русский: Запустите поезд!",        "Deutsch: Zug starten!",          "한국어: 기차를 출발시키세요!",
    "日本語：列車を発車させよう！",      "中文：启动火车！",                "العربية: شغل القطار!"};

// The canvas, sized by a scaler for 1280 x 720 references.
inline GameObject* BuildLanguageCanvas() {
  GameObject* root = Engine::Get().CreateObject("Canvas");
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280, 720};
  // Weighs the width and height ratios equally. At 1280 x 720 both are 1, so the page keeps its
  // own units.
  scaler->matchWidthOrHeight = 0.5f;
  root->AddComponent<Canvas>();
  Transform* c = &root->transform();

  Transform* panel = &Picture("Panel", c, "panel", {0.5f, 0.5f}, {0, -10}, {1180, 640})->transform();
  Label("Title", panel, "Ferrovale", {0.5f, 1.0f}, {0, -52}, {800, 80}, 56, TextAnchor::MiddleCenter,
        Color(1.0f, 0.85f, 0.3f));
  for (int i = 0; i < 12; ++i) {
    const bool right = i >= 6;
    std::string line = kLanguageLines[i];
    // Arabic letters change form with their neighbours, so this line is shaped before it goes into
    // the Text. The test is on the index, as is the one for alignment below; moving the Arabic
    // line means changing both.
    if (i == 11) line = ArabicShaping::Shape(line);
    const float y = 205.0f - 56.0f * float(i % 6);
    Label("Line" + std::to_string(i), panel, line, {0.5f, 0.5f}, {right ? 280.0f : -270.0f, y}, {520, 52}, 28,
          i == 11 ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft);
  }

  // Each row holds the background art, the icon art and the caption. The caption also names the
  // object, as in "PlayButton".
  const char* buttons[3][3] = {{"button_green", "play", "Play"}, {"button", "retry", "Retry"}, {"button_red", "home", "Home"}};
  for (int i = 0; i < 3; ++i) {
    // Centres fall at x = -330, -100 and 130. With buttons 210 wide, a step of 230 leaves gaps of
    // 20.
    Image* b = Picture(std::string(buttons[i][2]) + "Button", panel, buttons[i][0], {0.5f, 0.0f},
                       {-330.0f + 230.0f * float(i), 95}, {210, 84});
    b->gameObject().AddComponent<Button>();
    Picture("Icon", &b->transform(), buttons[i][1], {0.0f, 0.5f}, {40, 2}, {48, 48});
    // Moved 24 units right of the button's centre to leave room for the icon at its left edge.
    Label("Label", &b->transform(), buttons[i][2], {0.5f, 0.5f}, {24, 2}, {130, 60}, 32, TextAnchor::MiddleCenter);
  }
  for (int i = 0; i < 3; ++i)
    Picture("Star", panel, i < 2 ? "star" : "star_empty", {0.5f, 0.0f}, {360.0f + 70.0f * float(i), 100}, {72, 72});

  // A slider at 60 %.
  RectTransform* sliderRt = Element("Slider", panel, {0.5f, 0.0f}, {-100, 185}, {420, 34});
  Picture("Track", &sliderRt->transform(), "slider_track", {0.5f, 0.5f}, {0, 0}, {420, 28});
  RectTransform* fillArea = Element("FillArea", &sliderRt->transform(), {0.5f, 0.5f}, {0, 0}, {400, 24});
  Image* fill = Picture("Fill", &fillArea->transform(), "slider_fill", {0.0f, 0.5f}, {0, 0}, {0, 24});
  // Picture pinned both anchors to one point. They are set again so that the fill spans the full
  // height of FillArea and starts with no width between its anchors at the left edge.
  fill->rectTransform().SetAnchorMin({0.0f, 0.0f});
  fill->rectTransform().SetAnchorMax({0.0f, 1.0f});
  // Narrower than the 420 unit slider, so each end of this area lies 20 units inside the slider's
  // end.
  RectTransform* handleArea = Element("HandleArea", &sliderRt->transform(), {0.5f, 0.5f}, {0, 0}, {380, 34});
  Image* handle = Picture("Handle", &handleArea->transform(), "slider_handle", {0.0f, 0.5f}, {0, 0}, {52, 52});
  auto* slider = sliderRt->gameObject().AddComponent<Slider>();
  slider->fillRect = &fill->rectTransform();
  slider->handleRect = &handle->rectTransform();
  // Comes after both rects are assigned, so fill and handle are already connected when the value
  // is set.
  slider->SetValue(0.6f);

  // A ring two-thirds full, and a coin with the balance.
  Picture("RingBack", panel, "circle", {0.5f, 0.0f}, {250, 185}, {64, 64}, Color(0.1f, 0.15f, 0.25f, 0.8f));
  Image* ring = Picture("Ring", panel, "circle", {0.5f, 0.0f}, {250, 185}, {64, 64}, Color(0.3f, 0.85f, 1.0f));
  // Replaces the type Picture chose from the sprite's border. The ring has the same art, place and
  // size as RingBack, which therefore shows where the ring is not filled: 0.66 of a full turn is
  // about 238°.
  ring->type = Image::Type::Filled;
  ring->fillMethod = Image::FillMethod::Radial360;
  ring->fillOrigin = 2;
  ring->fillAmount = 0.66f;
  Picture("Coin", panel, "coin", {0.5f, 0.0f}, {392, 185}, {56, 56});
  Label("Coins", panel, "1250", {0.5f, 0.0f}, {490, 185}, {120, 50}, 32, TextAnchor::MiddleLeft, Color(1.0f, 0.9f, 0.5f));
  return root;
}

}  // namespace fixture
