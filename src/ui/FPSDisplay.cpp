/*
 * Builds a canvas and label in Awake, then each frame smooths the frame time, refits the label to
 * the screen and rewrites its text. Label reads the smoothed deltaTime, so Update refreshes that
 * before asking for the text.
 */
#include "ui/FPSDisplay.h"

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void FPSDisplay::Awake() {
  GameObject* canvasObject = Engine::Get().CreateObject("FPSDisplayCanvas", &transform());
  Canvas* canvas = canvasObject->AddComponent<Canvas>();
  canvas->sortingOrder = 32767;
  GameObject* textObject = Engine::Get().CreateObject("FPSLabel", &canvasObject->transform());
  RectTransform* rt = textObject->AddComponent<RectTransform>();
  rt->m_AnchorMin = rt->m_AnchorMax = rt->m_Pivot = {0.0f, 1.0f};
  label_ = textObject->AddComponent<Text>();
  label_->alignment = TextAnchor::UpperLeft;
  label_->color = Color(0.0f, 0.0f, 0.5f, 1.0f);
  label_->raycastTarget = false;
  Layout();
}

void FPSDisplay::Layout() {
  if (!label_) return;
  // Whole-number divisions of the screen height, as the read-out always sized itself.
  const int h = Screen::height;
  // At a height of 1080 the letters are 27 and the box 21 high.
  label_->fontSize = h * 2 / 80;
  if (RectTransform* rt = label_->gameObject().GetComponent<RectTransform>()) {
    rt->SetAnchoredPosition({0.0f, 0.0f});
    rt->SetSizeDelta({static_cast<float>(Screen::width), static_cast<float>(h * 2 / 100)});
  }
}

std::string FPSDisplay::Label() const {
  const float msec = deltaTime * 1000.0f;
  const float fps = deltaTime > 0.0f ? 1.0f / deltaTime : 0.0f;
  return fmt::format("{:.1f} ms ({:.0f} fps)", msec, fps);
}

void FPSDisplay::Update() {
  // Moves a tenth of the way to the newest frame time. From 0, frames of 0.020 s give 0.002 and
  // then 0.0038, so the rate reads high at first and settles.
  deltaTime += (Time::deltaTime - deltaTime) * 0.1f;
  Layout();
  if (label_) label_->text = Label();
}

FERRO_COMPONENT(FPSDisplay) {}
