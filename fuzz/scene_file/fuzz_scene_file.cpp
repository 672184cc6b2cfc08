// A scene file as the loader reads it: arbitrary bytes as content/scenes/<name>.json, checked in
// full (JSON with comments, includes, inline templates, references, component fields). The check
// must report every problem as an error, never throw past SceneFiles::Check or touch bad memory.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/Engine.h"
#include "platform/scene/SceneFiles.h"
#include "support/SceneContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzsupport::SceneContent content;
  content.Put("scenes/Fuzzed.json", fuzzsupport::AsText(data, size));
  std::string error;
  const bool sound = SceneFiles::Check("Fuzzed", error);
  // The check's stand-in objects are freed at the end of a frame, as in the game; without frames
  // they would pile up over a long run.
  Engine::Get().Frame(0.0f);
  FUZZ_CHECK(sound || !error.empty());  // a refused scene always says why
  return 0;
}
