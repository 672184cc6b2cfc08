/*
 * Sets up the arrow board once and then blinks one arrow. Start gives the arrows their unlit
 * faces, picks one from the volume's direction, lights it and keeps its material; Update
 * alternates that material's colour on a timer. Without a lit arrow the timer still runs but has
 * nothing to colour.
 */
#include "train/TrackChangerIndicator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderAssets.h"
#include "train/TriggerPropertiesForTrain.h"

namespace {
constexpr std::size_t kArrows = 3;  // straight on, left, right

// The arrow's face: its own renderer, or the first one under it when the arrow is a group.
MeshRenderer* ArrowRenderer(Transform* arrow) {
  if (!arrow) return nullptr;
  if (auto* r = arrow->gameObject().GetComponent<MeshRenderer>()) return r;
  return arrow->gameObject().GetComponentInChildren<MeshRenderer>();
}

// Yields a pointer to the element, or null past the end, so lists shorter than three are accepted.
// The element may itself be null, hence the second test on the arrow below.
template <class T>
const T* At(const std::vector<T>& v, std::size_t i) {
  return i < v.size() ? &v[i] : nullptr;
}
}  // namespace

void TrackChangerIndicator::Start() {
  // A record on this object replaces one assigned beforehand; the assigned one serves only when
  // there is none here.
  if (auto* own = GetComponent<TriggerPropertiesForTrain>()) _script = own;
  for (std::size_t i = 0; i < kArrows; ++i) {
    const auto* arrow = At(_PathIndicator, i);
    const auto* face = At(_RedMaterial, i);
    MeshRenderer* r = arrow ? ArrowRenderer(*arrow) : nullptr;
    if (r && face) r->SetSharedMaterial(*face);
  }
  // Comes after the unlit pass, so a volume of another kind shows a fully unlit board.
  if (!_script || _script->mTriggerState != eTRIGGER_STATE::DirectionChangeEnable) return;
  // The direction's numeric value is the index into the arrow and face lists, so their order must
  // match the enum: Left, 1, picks element 1.
  const auto k = static_cast<std::size_t>(_script->mDirection);
  const auto* arrow = At(_PathIndicator, k);
  if (!arrow || !*arrow) return;
  Transform& t = **arrow;
  glm::vec3 p = t.LocalPosition();
  p.x = kLitArrowLocalX;
  t.SetLocalPosition(p);
  if (MeshRenderer* r = ArrowRenderer(&t)) {
    const auto* face = At(_GreenMaterial, k);
    // Must precede the material() call below, so that the blinking copy is made from the lit face.
    if (face) r->SetSharedMaterial(*face);
    // Its own copy: only this arrow blinks, not every board that shares the lit face.
    _MaterialForEnabled = r->material();
  }
}

void TrackChangerIndicator::Update() {
  if (!_script) return;
  f_timer += Time::deltaTime;
  if (f_timer < f_Targettimer) return;
  colorTag = colorTag == 0 ? 1 : 0;
  if (_MaterialForEnabled) _MaterialForEnabled->color = colorTag == 1 ? _color2 : _color1;
  // Restarts from zero and drops the excess: at 0.2 s a frame and a 0.5 s target, the colour
  // changes every third frame, at 0.6 s.
  f_timer = 0.0f;
}

FERRO_COMPONENT(TrackChangerIndicator) {
  type.Field("_script", &TrackChangerIndicator::_script)
      .Field("_PathIndicator", &TrackChangerIndicator::_PathIndicator)
      .Field("_RedMaterial", &TrackChangerIndicator::_RedMaterial)
      .Field("_GreenMaterial", &TrackChangerIndicator::_GreenMaterial)
      .Field("_MaterialForEnabled", &TrackChangerIndicator::_MaterialForEnabled)
      .Field("_color1", &TrackChangerIndicator::_color1)
      .Field("_color2", &TrackChangerIndicator::_color2)
      .Field("colorTag", &TrackChangerIndicator::colorTag)
      .Field("f_timer", &TrackChangerIndicator::f_timer)
      .Field("f_Targettimer", &TrackChangerIndicator::f_Targettimer);
}
