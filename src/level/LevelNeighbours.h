#pragma once
// How the level controller and its collaborators reach the rest of the driving scene: the live
// neighbours (sound, camera rig, train, countdown) and the small object look-ups they share.
// Internal to the level folder.
#include <string>

#include "audio/SoundController.h"
#include "cameras/CameraSmoothFollowWithRotation.h"
#include "level/GameTimerHandler.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "train/TrainMovementScript.h"

namespace level_neighbours {

inline SoundController* Sound() { return SoundController::Instance.get(); }
inline CameraSmoothFollowWithRotation* Rig() { return CameraSmoothFollowWithRotation::Instance.get(); }
inline TrainMovementScript* Train() { return TrainMovementScript::Instance.get(); }
inline GameTimerHandler* Timer() { return GameTimerHandler::Instance.get(); }

inline Text* TextOf(GameObject* g) { return g ? g->GetComponent<Text>() : nullptr; }
inline void SetText(GameObject* g, const std::string& s) {
  if (Text* t = TextOf(g)) t->text = s;
}
template <class T>
T* FindComponent(const char* name) {
  GameObject* g = GameObject::Find(name);
  return g ? g->GetComponent<T>() : nullptr;
}
inline void ShowImage(GameObject* g, bool visible) {
  if (!g) return;
  if (Image* img = g->GetComponent<Image>()) img->SetEnabled(visible);
}
inline void Deactivate(GameObject* g) {
  if (g) g->SetActive(false);
}

}  // namespace level_neighbours
