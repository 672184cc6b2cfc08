// Scripted input as a replay file gives it: arbitrary bytes loaded as the JSON event list, and a
// script that loads is played for up to ten seconds of 60 Hz frames, its element events answered by
// a locator that finds some elements and not others. Loading either succeeds with events or fails
// with a reason and nothing kept.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "support/FuzzSupport.h"

namespace {

// Elements whose name starts with an upper-case letter are on screen; sliders start with "S".
class HalfFoundLocator final : public ScriptElementLocator {
 public:
  std::optional<glm::vec2> PressPoint(const std::string& element, std::string* why) override {
    if (!element.empty() && element[0] >= 'A' && element[0] <= 'Z') return glm::vec2(element.size() * 7.0f, 40.0f);
    if (why) *why = "not on screen";
    return std::nullopt;
  }
  std::optional<Drag> SliderDrag(const std::string& element, float value, std::string* why) override {
    if (!element.empty() && element[0] == 'S') return Drag{{100, 50}, {100 + 200 * value, 50}};
    if (why) *why = "not a slider";
    return std::nullopt;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static HalfFoundLocator locator;
  static const bool ready = [] {
    fuzzsupport::QuietLog();
    ScriptedInput::SetElementLocator(&locator);
    return true;
  }();
  (void)ready;
  Engine::Get().Reset();
  Input::mouseActsAsTouch = (size % 2) == 0;

  ScriptedInput script;
  std::string error;
  if (!script.LoadText(fuzzsupport::AsText(data, size), "fuzzed.json", &error)) {
    FUZZ_CHECK(!error.empty());
    FUZZ_CHECK(script.events().empty());
    return 0;
  }
  script.Start();
  for (int frame = 0; frame < 600 && !script.done(); ++frame) Engine::Get().Frame(1.0f / 60.0f);
  script.Stop();
  Engine::Get().Reset();
  return 0;
}
