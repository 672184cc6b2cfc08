// The level catalogue as AllLevelsData reads it: arbitrary bytes as the "LevelData" text, then the
// level count and every level's query, one past each end included. Whatever the document holds,
// the results must stay what the loader promises: a failed query says so, a good one has exactly
// numStop leg times, and their sum is the saturated total.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "state/AllLevelsData.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static AllLevelsData* loader = [] {
    fuzzsupport::QuietLog();
    Engine::Get().Reset();
    return Engine::Get().CreateObject("AllLevelsData")->AddComponent<AllLevelsData>();
  }();
  AllLevelsData::ResetStatics();
  loader->loadXmlText(fuzzsupport::AsText(data, size));
  if (!AllLevelsData::GameIsReadyToplay) {
    FUZZ_CHECK(AllLevelsData::TrainTotalLevels == 0);
    return 0;
  }

  const std::size_t listed = AllLevelsData::xmlDoc ? AllLevelsData::xmlDoc->Select("tsleveldata/leveldata").size() : 0;
  const int last = static_cast<int>(std::min<std::size_t>(listed, 200)) + 1;
  for (int level : {std::numeric_limits<int>::min(), -1, 0}) FUZZ_CHECK(!AllLevelsData::GetMyLeveldata(level));
  for (int level = 1; level <= last; ++level) {
    if (!AllLevelsData::GetMyLeveldata(level)) continue;
    FUZZ_CHECK(level <= static_cast<int>(listed));
    FUZZ_CHECK(AllLevelsData::StopTimes.size() == static_cast<std::size_t>(std::max(AllLevelsData::LevelStops, 0)));
    std::int64_t sum = 0;
    for (std::int32_t t : AllLevelsData::StopTimes) {
      sum = std::clamp<std::int64_t>(sum + t, std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max());
    }
    FUZZ_CHECK(sum == AllLevelsData::TotalMyLevelTime);
  }
  return 0;
}
