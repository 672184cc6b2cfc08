#pragma once
// Input from a file: tests, replays and bug reports drive the game with the same touches, keys
// and hit-testing a player's fingers would, so a replay exercises exactly what a player does.
//
// The file is a JSON list of events, run in file order:
//
//   [
//     {"t": 1.5, "key": "Space", "action": "down"},
//     {"t": 2, "touch": [640, 360], "action": "began"},
//     {"t": 2.5, "touch": [700, 360], "action": "moved", "finger": 0},
//     {"t": 3, "element": "btnPlay", "action": "click"},
//     {"t": 4, "element": "AccSlider", "action": "drag", "value": 0.8},
//     {"frame": 120, "element": "Brake", "action": "press"},
//     {"frame": 150, "element": "Brake", "action": "release"},
//     {"t": 6, "key": "Escape", "action": "press", "comment": "the back key"}
//   ]
//
// When: "t" is real (unscaled) seconds since the frame the script started in, so a paused game
// (time scale 0) still gets its clicks; "frame" counts frames from that frame (0 = that frame).
// Each entry has exactly one of the two. With a fixed headless step both are deterministic.
// An entry is fed at the first input phase at or after its moment, never before the entry above.
//
// What, with its actions:
//   "key": a key name (KeyFromName)      "down", "up", "press" (down, then up on the next frame)
//   "touch": [x, y] screen pixels,        "began", "moved", "ended", "canceled", "tap";
//            origin bottom-left           optional "finger": 0..9 tells several fingers apart
//   "mouse": [x, y]                       "down", "up", "move", "click"; optional "button": 0..2
//   "element": an object name or path     "press", "release", "click" (press, release next frame),
//                                         "drag" with "value": a slider's finger goes down on its
//                                         handle, moves to where the slider has that value on the
//                                         next frame and lifts on the frame after ("hold": true
//                                         keeps it down until a later "release")
// Element events become ordinary touches at the element's place on the screen at that moment,
// found through the ScriptElementLocator that the interface module installs, so the usual
// hit-testing decides what they press. "comment" is ignored.
//
// Loading reports every problem at once (up to 20), each naming the file, the entry (1-based)
// and its line. Problems found while running (an element that is not on screen) are logged and
// kept in runErrors().
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/InputSystem.h"
#include "platform/input/KeyCode.h"

// Where named interface elements are on the screen right now.
class ScriptElementLocator {
 public:
  virtual ~ScriptElementLocator() = default;
  struct Drag {
    glm::vec2 from;  // where the finger goes down (the handle)
    glm::vec2 to;    // where it moves to give the value
  };
  // The point a finger presses to hit the element (its on-screen centre); nullopt with a reason.
  virtual std::optional<glm::vec2> PressPoint(const std::string& element, std::string* why) = 0;
  virtual std::optional<Drag> SliderDrag(const std::string& element, float value, std::string* why) = 0;
};

struct ScriptEvent {
  enum class Target { Key, Touch, Mouse, Element };
  enum class Action { Down, Up, Press, Began, Moved, Ended, Canceled, Tap, Move, Click, Release, Drag };

  std::optional<double> time;          // "t"
  std::optional<std::int64_t> frame;   // "frame"
  Target target = Target::Key;
  Action action = Action::Down;
  KeyCode key = KeyCode::None;
  glm::vec2 point{0.0f};
  std::string element;
  int finger = 0;
  int button = 0;
  float value = 0.0f;
  bool hold = false;
  int entry = 0;  // 1-based position in the file
  int line = 0;
};

class ScriptedInput final : public InputSource {
 public:
  ScriptedInput() = default;
  ~ScriptedInput() override;
  ScriptedInput(const ScriptedInput&) = delete;
  ScriptedInput& operator=(const ScriptedInput&) = delete;

  // False (and nothing loaded) when the file is unreadable or any entry is wrong; *error then
  // holds one line per problem. Loading a new script stops the running one.
  bool LoadFile(const std::string& path, std::string* error);
  bool LoadText(std::string_view text, std::string_view sourceName, std::string* error);
  const std::vector<ScriptEvent>& events() const { return events_; }

  // Feeds `input` from its next input phase on; the script's clock starts at that phase.
  void Start(InputSystem& input = InputSystem::Get());
  void Stop();
  bool running() const { return input_ != nullptr; }
  // Every event has been handed to the input system.
  bool done() const { return next_ >= events_.size() && later_.empty(); }
  const std::vector<std::string>& runErrors() const { return runErrors_; }

  void Poll(InputSystem& input) override;

  static void SetElementLocator(ScriptElementLocator* locator);
  static ScriptElementLocator* elementLocator();

 private:
  bool Due(const ScriptEvent& e) const;
  void Fire(const ScriptEvent& e, InputSystem& input);
  void RunError(const ScriptEvent& e, const std::string& message);

  std::string source_;
  std::vector<ScriptEvent> events_;
  std::size_t next_ = 0;
  InputSystem* input_ = nullptr;
  bool clockStarted_ = false;
  std::int64_t frameIndex_ = 0;
  double elapsed_ = 0.0;
  std::int64_t nextElementPointer_ = 0;
  struct Held {
    std::int64_t pointer;
    glm::vec2 position;
  };
  std::map<std::string, Held> heldElements_;  // element name -> its finger, while pressed
  struct Later {
    std::int64_t frame;  // script frame at which to push it
    RawInputEvent event;
  };
  std::vector<Later> later_;
  std::vector<std::string> runErrors_;
};
