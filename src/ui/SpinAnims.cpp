/*
 * Turns objects from Update: one component eases its per-frame turn towards a target once its
 * delay is over, the other fixes its turn in Start and repeats it unchanged.
 */
#include "ui/SpinAnims.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"

void RotateObject::Awake() {
  m_Time = Time::time;
  if (m_delay <= 0.0f) {
    CanRun();
  } else {
    Invoke("CanRun", m_delay);
  }
}

void RotateObject::CanRun() { MakeRun = true; }

void RotateObject::Update() {
  if (!MakeRun) return;
  // The clamp keeps a frame longer than a second from overshooting RotateOffset. At 0.02 s a gap
  // of 10 degrees closes by 0.2.
  const float t = std::clamp(Time::deltaTime, 0.0f, 1.0f);
  RotateMulti = glm::mix(RotateMulti, RotateOffset, t);
  Transform& tr = transform();
  tr.SetRotation(tr.Rotation() * Transform::FromEuler(RotateMulti));
}

void rotateComponent::Start() {
  const float k = speed * Time::deltaTime;
  xx *= k;
  yy *= k;
  zz *= k;
}

// No frame time here: Start has already worked it into the angles.
void rotateComponent::Update() { transform().Rotate({xx, yy, zz}); }

FERRO_COMPONENT(RotateObject) {
  type.Field("m_delay", &RotateObject::m_delay)
      .Field("MakeRun", &RotateObject::MakeRun)
      .Field("RotateMulti", &RotateObject::RotateMulti)
      .Field("RotateOffset", &RotateObject::RotateOffset)
      .Method("CanRun", &RotateObject::CanRun);
}

FERRO_COMPONENT(rotateComponent) {
  type.Field("xx", &rotateComponent::xx)
      .Field("yy", &rotateComponent::yy)
      .Field("zz", &rotateComponent::zz)
      .Field("speed", &rotateComponent::speed);
}
