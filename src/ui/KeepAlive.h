#pragma once
// Small holders: an object kept across scene loads, the ball of the score mini-game and its score,
// and the level-selection marker that carries no behaviour of its own.
#include "platform/core/Component.h"

// Keeps its object (its root, if it has a parent) alive across scene loads.
class DontDestroy : public Component {
 public:
  void Awake() override;
};

// The running score of the ball mini-game; the component itself does nothing.
class ScoreManager : public Component {
 public:
  static inline int score = 0;
};

// A ball worth 20 points on level 2 and 10 elsewhere, counted when ScoreOnDestroy is called.
class ballDestroy : public Component {
 public:
  int level = 0;
  int giveScore = 0;

  // Adds giveScore to ScoreManager::score and to the stored "Score".
  void ScoreOnDestroy();

  void Start() override;
};

// A marker on the level map's selected level; it carries no behaviour.
class SelectedLevelAnimation : public Component {};
