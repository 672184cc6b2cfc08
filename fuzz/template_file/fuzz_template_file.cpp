// A template file as the loader reads it: arbitrary bytes as content/prefabs/Fuzzed.json, placed
// by a fixed scene three times (plainly, renamed and moved, and nested below that second copy), so
// the template checker, variant chains and instance keys all run over the fuzzed data.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/Engine.h"
#include "platform/scene/SceneFiles.h"
#include "support/SceneContent.h"

namespace {

constexpr const char* kPlacingScene = R"({
  "objects": [
    { "prefab": "Fuzzed" },
    { "prefab": "Fuzzed", "name": "Second", "position": [1, 0, 2],
      "children": [ { "prefab": "Fuzzed", "name": "Nested" } ] }
  ]
})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzsupport::SceneContent content;
  static const bool placed = (content.Put("scenes/PlacesFuzzed.json", kPlacingScene), true);
  (void)placed;
  content.Put("prefabs/Fuzzed.json", fuzzsupport::AsText(data, size));
  std::string error;
  const bool sound = SceneFiles::Check("PlacesFuzzed", error);
  // The check's stand-in objects are freed at the end of a frame, as in the game; without frames
  // they would pile up over a long run.
  Engine::Get().Frame(0.0f);
  FUZZ_CHECK(sound || !error.empty());
  return 0;
}
