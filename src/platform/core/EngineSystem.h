#pragma once
// A subsystem that the frame loop calls at its phases (physics, tweens, input, rendering, audio).
// Systems are called in the order of Order(), then of registration.

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual int Order() const { return 0; }
  virtual void OnInput() {}
  // One physics step of `dt` game seconds, after every FixedUpdate of that step. Contact callbacks
  // for the step are delivered from here.
  virtual void OnFixedStep(float /*dt*/) {}
  virtual void OnTweens(float /*dt*/, float /*unscaledDt*/) {}
  virtual void OnRender() {}
  // Before the objects of the leaving scene are destroyed, and after the new scene's are created.
  virtual void OnSceneUnloading() {}
  virtual void OnSceneLoaded() {}
  // Engine::Reset (tests): drop every piece of state.
  virtual void OnEngineReset() {}
};
