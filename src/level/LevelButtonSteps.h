#pragma once
// Carries out the steps of the driving scene's button rows (LevelButtons.h) on the level
// controller that owns it: the button sound, adverts, the tutorial's camera and OK steps, and the
// popup operations of the controller.
#include "level/LevelButtons.h"

class GamePlayManager;

class LevelButtonSteps {
 public:
  explicit LevelButtonSteps(GamePlayManager& level) : level_(level) {}
  LevelButtonSteps(const LevelButtonSteps&) = delete;
  LevelButtonSteps& operator=(const LevelButtonSteps&) = delete;

  void Run(ButtonStep step);

 private:
  static void Click();
  static void ShowInterstitialAd();
  void CameraButtonInTutorial();
  void NextTutorialStep(bool reverseEndsTutorial);

  GamePlayManager& level_;
};
