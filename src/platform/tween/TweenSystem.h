#pragma once
// The engine system behind Tween (Tween.h): it owns every tween and advances them in the frame's
// tween phase. Game code talks to Tween; this header is for the module itself.
#include <array>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"

class Component;

namespace tween_detail {

// What a tween writes. Tweens of one kind on one object replace each other (not Value).
enum class Kind : int { Move, Rotate, Scale, Punch, Color, Value };
inline constexpr std::size_t kReplacingKinds = 5;  // Move .. Color

enum class Mode { To, From, Add, By };

struct ColorSlot {
  Component* component;
  std::uint64_t componentId;
  ColorTarget* target;
  glm::vec4 from{1.0f}, to{1.0f};
};

struct TweenState {
  TweenId id = 0;
  Kind kind = Kind::Move;
  Mode mode = Mode::To;
  GameObject* object = nullptr;
  std::uint64_t objectId = 0;
  std::int64_t createdFrame = 0;

  double duration = 1.0;
  double delayLeft = 0.0;
  double elapsed = 0.0;  // within the current leg
  Ease ease = Ease::linear;
  Loop loop = Loop::none;
  bool isLocal = false;
  bool ignoreTimeScale = false;
  bool orientToPath = false;
  bool includeChildren = true;
  bool started = false;
  bool dead = false;
  bool forward = true;  // ping-pong: on the leg towards the target

  // Move, Rotate, Scale, Punch: the value (or amount) as given, the axes it names, and the leg's
  // two ends once started (Punch: `from` is the rest scale).
  glm::vec3 given{0.0f};
  glm::bvec3 axes{false};
  glm::vec3 from{0.0f}, to{0.0f};

  // Color: the channels as given and which ones; one slot per ColorTarget reached.
  glm::vec4 givenColor{0.0f};
  glm::bvec4 channels{false};
  std::vector<ColorSlot> colors;

  // Value.
  float valueFrom = 0.0f, valueTo = 0.0f;
  std::string onUpdate;
  Handle<GameObject> onUpdateTarget;
  bool hasUpdateTarget = false;
  std::function<void(float)> onUpdateFn;

  std::string onComplete;
  Handle<GameObject> onCompleteTarget;
  bool hasCompleteTarget = false;
  std::string name;
};

class TweenSystem final : public EngineSystem {
 public:
  // Created, and registered with the engine, on first use.
  static TweenSystem& Get();

  // Takes a filled-in state (kind, mode, object, parameters); From tweens are applied here.
  TweenId Add(std::unique_ptr<TweenState> state);

  int Stop(const std::function<bool(const TweenState&)>& which);
  int Count(const std::function<bool(const TweenState&)>& which) const;

  void OnTweens(float dt, float unscaledDt) override;
  void OnEngineReset() override;

 private:
  TweenSystem() = default;
  void Step(TweenState& s, double dt);
  void Begin(TweenState& s);
  void Apply(TweenState& s, float legPosition);
  void Complete(TweenState& s);
  void Kill(TweenState& s);
  void Compact();

  std::vector<std::unique_ptr<TweenState>> tweens_;
  // The running tween of each replacing kind, per object id.
  std::unordered_map<std::uint64_t, std::array<TweenState*, kReplacingKinds>> running_;
  TweenId lastId_ = 0;
  bool needsCompaction_ = false;
  bool advancing_ = false;  // inside OnTweens: tweens are only marked dead, never freed
};

}  // namespace tween_detail
