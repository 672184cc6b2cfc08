#pragma once
// The speed readout of the driving interface and the engine sound that follows the speed, owned
// by the level controller. The readout shows the train's speed as a whole number ("R" in front
// while reversing) in the normal colour up to the limit and the warning colour above it; the
// limit readout shows the limit the train announced last.
//
// The engine sound changes only when the speed crosses into another band (fast from 50, slow from
// 1 to 49, idle at a standstill after moving), so a train that keeps its pace never restarts its
// sound. The band flags are the controller's process-wide ones and outlive a level run.
#include <cstdint>
#include <string>

class GamePlayManager;

class SpeedDisplay {
 public:
  // The sound the engine should switch to this frame, if any.
  enum class EngineSound { Keep, Fast, Slow, Idle };
  // The flags of the engine sound that is running.
  struct EngineSoundFlags {
    bool& goingSlow;
    bool& goingSpeed;
    bool& crowdSnd;
  };

  explicit SpeedDisplay(GamePlayManager& level) : level_(level) {}
  SpeedDisplay(const SpeedDisplay&) = delete;
  SpeedDisplay& operator=(const SpeedDisplay&) = delete;

  // Every frame: the engine sound, then the readout's text and colour.
  void UpdatedSpeed();
  // The train's new limit; the readout is looked up afresh, as the train can announce its first
  // limit before the controller's first frame.
  void SetSpeedLimit(std::int32_t speedLimit);

  // The first band rule that applies to the speed, updating the flags as it switches.
  static EngineSound NextEngineSound(float speed, EngineSoundFlags flags);
  // The readout's text for a speed and a direction of travel (1 forward, -1 reversing).
  static std::string ReadoutText(float speed, std::int32_t direction);
  // At the limit the readout keeps its normal colour.
  static bool OverLimit(float speed, std::int32_t limit) { return speed > static_cast<float>(limit); }

 private:
  GamePlayManager& level_;
};
