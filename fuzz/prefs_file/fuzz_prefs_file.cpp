// The store file itself: arbitrary bytes where the player's preference file should be, opened by
// PrefsStore as the game opens it at start. The store promises never to fail to open (a file that
// is not ours is moved aside), to give each key one kind, and to keep every write that returned
// true, so a second open of the same path must read it back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/prefs/PrefsStore.h"
#include "support/FuzzSupport.h"

namespace {

constexpr const char* kReadKeys[] = {"CheckForSounds", "UnloackedLevelsCount", "TotalLevelsToUnlock",
                                     "UnlockedTrainCount", "UnlockedTrainString", "CoinsAvalaibleInGame",
                                     "TotalStarsGainedInAllLevels", "StarsGainedInEachLevel1", "selectedLanguage", ""};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzsupport::ScratchDir dir;
  static const bool quiet = (fuzzsupport::QuietLog(), true);
  (void)quiet;
  const std::string path = dir.Write("prefs.sqlite", fuzzsupport::AsText(data, size)).string();

  bool kept = false;
  {
    PrefsStore store(path);
    for (const char* key : kReadKeys) {
      const bool has = store.HasKey(key);
      const std::int32_t asInt = store.GetInt(key, -7);
      const std::string asText = store.GetString(key, "\x01unset");
      // A present key holds one kind: at most one of the two reads falls back to its default.
      if (has) FUZZ_CHECK(asInt != -7 || asText != "\x01unset" || store.GetInt(key, -8) == -7);
      else FUZZ_CHECK(asInt == -7 && asText == "\x01unset");
    }
    FUZZ_CHECK(store.SetInt("FuzzProbe", 4242));
    FUZZ_CHECK(store.GetInt("FuzzProbe") == 4242);
    FUZZ_CHECK(store.SetString("CoinsAvalaibleInGame", "now a string"));
    FUZZ_CHECK(store.GetInt("CoinsAvalaibleInGame", -1) == -1);
    kept = !store.IsInMemory();
  }
  if (kept) {
    PrefsStore again(path);
    FUZZ_CHECK(!again.IsInMemory());
    FUZZ_CHECK(again.GetInt("FuzzProbe") == 4242);
    FUZZ_CHECK(again.GetString("CoinsAvalaibleInGame") == "now a string");
  }
  dir.Empty();
  return 0;
}
