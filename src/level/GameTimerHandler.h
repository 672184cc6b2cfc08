#pragma once
// The countdown of the current leg, on the driving screen's timer text.
//
// The level controller loads each leg's seconds (UpdateTime). While the run is in GamePlay and the
// countdown has been started, it runs down on game time, shows minutes and seconds ("01:30", both
// from the ceiling of the time left), blinks between the base and the alert colour in the last five
// seconds, and fails the level (time out) once the time left is below zero.
#include <cstdint>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class Text;

class GameTimerHandler : public Component {
 public:
  static inline Handle<GameTimerHandler> Instance;  // the timer of the running scene

  float mf_LevelCompleteTimer = 0.0f;  // seconds left on the current leg
  bool isStartUpdate = false;          // the countdown runs only when true; nothing here clears it
  bool isColorChange = false;          // the last-seconds blinking is on
  std::int32_t colorVal = 0;           // 0: the next blink shows AlertColor, 1: BaseColor
  float _fColorChnageTime = 1.0f;      // scene may set: seconds between blink changes
  float _fColorChnageTimeCu = 1.0f;    // seconds since the last blink change
  Color BaseColor = Color::White();    // scene
  Color AlertColor = Color::Red();     // scene
  std::int32_t min = 0;
  std::int32_t sec = 0;

  // Loads a leg: replaces whatever time was left.
  void UpdateTime(std::int32_t timeToChange);

  // "MM:SS" from the ceiling of `secondsLeft` (negative times show as 00:00).
  static std::string FormatTime(float secondsLeft);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ShowTime();
  Text* text_ = nullptr;
};
