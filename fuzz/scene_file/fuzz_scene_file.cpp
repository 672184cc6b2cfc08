// A scene file as the loader reads it: arbitrary bytes as content/scenes/<name>.json, checked in
// full (JSON with comments, includes, inline templates, references, component fields). The check
// must report every problem as an error, never throw past SceneFiles::Check or touch bad memory.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/scene/SceneFiles.h"
#include "support/SceneContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzsupport::SceneContent content;
  content.Put("scenes/Fuzzed.json", fuzzsupport::AsText(data, size));
  std::string error;
  const bool sound = SceneFiles::Check("Fuzzed", error);
  FUZZ_CHECK(sound || !error.empty());  // a refused scene always says why
  return 0;
}
