#pragma once
// The level catalogue (content/LevelData.xml) as the builder needs it: a level's stops, leg times,
// maximum coins and XP, so the LevelData object of each built level agrees with the catalogue.
#include <string>
#include <vector>

namespace trackbuilder {

struct CatalogueLevel {
  int numStop = 0;
  int maxRewards = 0;
  int xpToEarn = 0;
  int themeNum = 0;
  std::vector<int> stationTimes;  // the first numStop leg times, seconds
};

// The "leveldata" elements in document order (level 1 first). False with the reason in `error`.
bool ReadCatalogue(const std::string& xmlText, std::vector<CatalogueLevel>& levels, std::string& error);

}  // namespace trackbuilder
