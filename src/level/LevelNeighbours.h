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

// The neighbours publish themselves either as plain pointers or as handles; both read the same.
template <class T>
T* Live(T* p) {
  return p;
}
template <class T>
T* Live(const Handle<T>& h) {
  return h.get();
}

inline SoundController* Sound() { return Live(SoundController::Instance); }
inline CameraSmoothFollowWithRotation* Rig() { return Live(CameraSmoothFollowWithRotation::Instance); }
inline TrainMovementScript* Train() { return Live(TrainMovementScript::Instance); }
inline GameTimerHandler* Timer() { return Live(GameTimerHandler::Instance); }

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
