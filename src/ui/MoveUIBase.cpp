/*
 * Slides, scales and fades one interface element in and out. Awake fills in unset fields, records
 * the resting place and moves a sliding element off it; CallStart and Call bring it in, and
 * Reverse sends it out. For a slide _val is the resting coordinate, otherwise it is the scale a
 * popup grows from. Fades work through methods that the tween calls by name.
 */
#include "ui/MoveUIBase.h"

#include <optional>

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
// The show and hide fades of one element share a name, so a newer one stops an older one still
// running: a popup shown again right after hiding must not be faded out by the old hide.
constexpr const char* kFadeName = "MoveUIBaseFade";
}  // namespace

void MoveUIBase::Awake() {
  // Read the place the element's rectangle gives it, even if this component came before it.
  if (RectTransform* rt = GetComponent<RectTransform>()) rt->Sync();
  Transform& t = transform();

  // Zero means unset in these four fields, so a scene cannot ask for a real 0. A popup of scale 1
  // gets 0.5 here and grows from half size; a slide overwrites _val below.
  if (_val == 0.0f) _val = t.LocalScale().x - 0.5f;
  if (addValue == 0) addValue = 1;
  if (alphaVal == 0.0f) alphaVal = 1.0f;
  if (time == 0.0f) time = 1.0f;

  const float away = static_cast<float>(addValue);
  if (xDir) {
    // The place in the scene is where the slide ends. An element resting at x 3 with addValue 1
    // and left set waits at x 2.
    glm::vec3 p = t.Position();
    _val = p.x;
    restX_ = p.x;
    p.x = left ? _val - away : _val + away;
    t.SetPosition(p);
  }
  if (yDir) {
    glm::vec3 p = t.Position();
    // With both axes on, this replaces the x kept in _val, so restX_ is then the only record of
    // the resting x.
    _val = p.y;
    p.y = up ? _val + away : _val - away;
    t.SetPosition(p);
  }

  if (directPlay) CallStart();

  if (IsText && alphaFade) {
    // Text that fades in starts invisible in _textColor's shade, since the fade changes alpha
    // alone.
    if (Text* text = GetComponent<Text>()) text->color = Color(_textColor.r, _textColor.g, _textColor.b, 0.0f);
  } else if (Graphic* g = GetComponent<Graphic>()) {
    // The graphic's own colour is kept because Reverse fades an image to this alpha.
    _textColor = g->color;
  }
}

Graphic* MoveUIBase::FadedGraphic() const {
  if (IsText) return GetComponent<Text>();
  return GetComponent<Image>();
}

void MoveUIBase::SetAlpha(Graphic* g, float a) {
  if (g) g->color.a = a;
}

void MoveUIBase::Fade(float to, float seconds, float wait, const char* onComplete) {
  Graphic* g = FadedGraphic();
  Tween::StopByName(&gameObject(), kFadeName);
  // Starting from the current alpha lets a hide that interrupts a show carry on from where it
  // stands, without a jump.
  Tween::ValueTo(&gameObject(), {.from = g ? g->color.a : 0.0f,
                                 .to = to,
                                 .time = seconds,
                                 .delay = wait,
                                 .ease = effectType,
                                 .onUpdate = IsText ? "TextFade" : "SpriteFade",
                                 .onComplete = onComplete,
                                 .name = kFadeName});
}

void MoveUIBase::Slide(float x, float y, float wait) {
  MoveDef def{.time = time, .delay = wait, .ease = effectType, .loop = loopType};
  // With neither axis set nothing moves, so callers need not check the flags.
  if (xDir && yDir) {
    // One tween for both axes: two move tweens on one object would replace each other.
    def.x = x;
    def.y = y;
    Tween::MoveTo(&gameObject(), def);
    return;
  }
  if (xDir) {
    MoveDef d = def;
    d.x = x;
    Tween::MoveTo(&gameObject(), d);
  }
  if (yDir) {
    MoveDef d = def;
    d.y = y;
    Tween::MoveTo(&gameObject(), d);
  }
}

void MoveUIBase::CallStart() {
  GameObject* self = &gameObject();
  if (popup)
    Tween::ScaleFrom(self, {.x = _val, .y = _val, .time = time, .delay = delay, .ease = effectType, .loop = loopType});
  if (scale)
    Tween::ScaleAdd(self, {.x = -0.5f, .y = -0.5f, .time = time, .delay = delay, .ease = effectType, .loop = loopType});
  if (scaleF)
    Tween::ScaleTo(self, {.x = 1.0f, .y = 1.0f, .time = time, .delay = delay, .ease = effectType, .loop = loopType});
  // The fade lasts 0.1 s less than the scale and move tweens, so with time 1 it is over after 0.9
  // s.
  if (alphaFade) Fade(alphaVal, time - 0.1f, delay, IsText ? "OnTextFadeComplete" : "OnSpriteFadeComplete");
  if (moveToPos)
    Tween::MoveTo(self, {.position = _pos, .time = time, .delay = delay, .ease = effectType, .loop = loopType});
  // An element that fades is not slid from here; Call has to be made separately for that.
  if (!alphaFade) Call();
}

void MoveUIBase::Call() {
  // With a single axis both arguments are _val, and Slide reads only the one whose flag is set.
  Slide(xDir && yDir ? restX_ : _val, _val, delay);
}

void MoveUIBase::Reverse() {
  const float restX = xDir && yDir ? restX_ : _val;
  // The way out is 1 unit whatever addValue is: an element resting at x 3 goes to 2 with left set,
  // else to 4.
  Slide(left ? restX - 1.0f : restX + 1.0f, up ? _val + 1.0f : _val - 1.0f, revdelay);
  if (alphaFade)
    Fade(IsText ? 0.0f : _textColor.a, time, revdelay, IsText ? "OnTextFadeReverseComplete" : "OnSpriteFadeReverseComplete");
}

void MoveUIBase::CallWithReverse() {
  Call();
  // With time 1 and no delay the element arrives after 1 s, rests for 1 s and is then sent back. A
  // delay on the way in shortens that rest.
  Invoke("Reverse", time + 1.0f);
}

// The fade's tween finds these six methods by the names registered below, so renaming one means
// changing its string too. The first two run as the alpha changes, and the others set the final
// value once a fade has ended.
void MoveUIBase::TextFade(float v) { SetAlpha(GetComponent<Text>(), v); }
void MoveUIBase::SpriteFade(float v) { SetAlpha(GetComponent<Image>(), v); }
void MoveUIBase::OnTextFadeComplete() { SetAlpha(GetComponent<Text>(), alphaVal); }
void MoveUIBase::OnSpriteFadeComplete() { SetAlpha(GetComponent<Image>(), alphaVal); }
void MoveUIBase::OnTextFadeReverseComplete() { SetAlpha(GetComponent<Text>(), 0.0f); }
void MoveUIBase::OnSpriteFadeReverseComplete() { SetAlpha(GetComponent<Image>(), 0.0f); }

FERRO_COMPONENT(MoveUIBase) {
  type.Field("xDir", &MoveUIBase::xDir)
      .Field("yDir", &MoveUIBase::yDir)
      .Field("left", &MoveUIBase::left)
      .Field("up", &MoveUIBase::up)
      .Field("scale", &MoveUIBase::scale)
      .Field("scaleF", &MoveUIBase::scaleF)
      .Field("popup", &MoveUIBase::popup)
      .Field("directPlay", &MoveUIBase::directPlay)
      .Field("distance", &MoveUIBase::distance)
      .Field("time", &MoveUIBase::time)
      .Field("delay", &MoveUIBase::delay)
      .Field("revdelay", &MoveUIBase::revdelay)
      .Field("alphaVal", &MoveUIBase::alphaVal)
      .Field("_val", &MoveUIBase::_val)
      .Field("effectType", &MoveUIBase::effectType)
      .Field("loopType", &MoveUIBase::loopType)
      .Field("addValue", &MoveUIBase::addValue)
      .Field("_pos", &MoveUIBase::_pos)
      .Field("alphaFade", &MoveUIBase::alphaFade)
      .Field("withReverse", &MoveUIBase::withReverse)
      .Field("moveToPos", &MoveUIBase::moveToPos)
      .Field("IsText", &MoveUIBase::IsText)
      .Field("_textColor", &MoveUIBase::_textColor)
      .Method("CallStart", &MoveUIBase::CallStart)
      .Method("Call", &MoveUIBase::Call)
      .Method("Reverse", &MoveUIBase::Reverse)
      .Method("CallWithReverse", &MoveUIBase::CallWithReverse)
      .Method("TextFade", &MoveUIBase::TextFade)
      .Method("SpriteFade", &MoveUIBase::SpriteFade)
      .Method("OnTextFadeComplete", &MoveUIBase::OnTextFadeComplete)
      .Method("OnSpriteFadeComplete", &MoveUIBase::OnSpriteFadeComplete)
      .Method("OnTextFadeReverseComplete", &MoveUIBase::OnTextFadeReverseComplete)
      .Method("OnSpriteFadeReverseComplete", &MoveUIBase::OnSpriteFadeReverseComplete);
}
