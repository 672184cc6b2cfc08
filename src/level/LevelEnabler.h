#pragma once
// The level set-up of a driving scene. One scene serves several levels of one scenery; each level
// has a root object "Level<N>". When created, this component switches on the root of the chosen
// level and every other root off, before the rest of the scene looks anything up by name.
//
// It also holds the direction of travel shared by the train, the controls and the speed readout,
// the two advertising objects the result popups switch on, and the dispatcher of the scene's
// canvas buttons (bound in the scene with the button's name as argument).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class GameObject;

class LevelEnabler : public Component {
 public:
  static inline Handle<LevelEnabler> mee;          // the component of the running driving scene
  static inline std::int32_t TrainDirection = 1;   // 1 forward, -1 reversing
  static inline bool ReverseDone = false;          // the train came to rest after going into reverse

  std::vector<GameObject*> levels_all;  // scene: the level roots of this scene
  std::string LevelName;                // "Level" + iCurrentLevel
  GameObject* intad = nullptr;          // scene: switched on with the level-complete popup
  GameObject* int2ad = nullptr;         // scene: switched on with the level-failed popup
  bool lvlenablepage = false;           // a rewarded video was asked for from a result popup

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The canvas-button route of the driving scene.
  void OnButtonClick(const std::string& _str);
  void WatchVideoClick();
  // The advertising controller's reward: 500 coins, once per "WatchVideo" press.
  void videocoincallback();
};
