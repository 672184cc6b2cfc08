#pragma once
// The level catalogue: the XML text resource "LevelData", loaded on the component's first frame and
// queried per level. All of its state is static and shared by the whole process; a query overwrites
// the previous result.
//
// The document:
//   <tsleveldata totallevels="50">
//     <leveldata numStop="3" maxrewards="1400" xptoearn="900" themeNum="2" stationtime="120_95_110"/>
//     ...                       (one per level, in level order)
//   </tsleveldata>
// "stationtime" holds the seconds of each leg joined by '_'; only the first numStop are read.
// Anything else in the document is ignored.
//
// Failures go to the log: a text that is not well-formed XML leaves GameIsReadyToplay false; a
// missing or non-numeric "totallevels" leaves TrainTotalLevels 0; a bad query stops at the first
// bad value, keeping what it filled before.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/system/XmlDocument.h"

class AllLevelsData : public Component {
 public:
  static std::optional<XmlDocument> xmlDoc;  // the parsed catalogue; empty until loaded
  static bool GameIsReadyToplay;             // the catalogue has been parsed
  static std::int32_t TrainTotalLevels;      // levels declared by the catalogue

  // Results of the last GetMyLeveldata.
  static std::int32_t LevelStops;
  static std::int32_t MaxRewards;
  static std::int32_t MaxXp;
  static std::int32_t themeNum;
  static std::int32_t TotalMyLevelTime;  // sum of the leg times, seconds
  static std::vector<std::int32_t> StopTimes;

  void Start() override;

  // Loads the resource "LevelData", parses it, then runs xmlReady().
  void loadXmlData();
  // Parses `text` as the catalogue (loadXmlData with the text already read), then runs xmlReady().
  void loadXmlText(std::string_view text);
  // Marks the catalogue ready and counts its levels.
  void xmlReady();
  // TrainTotalLevels from the root's "totallevels".
  void countLevels();

  // Fills the query fields for the 1-based `levelNumber`. False (with a log line) when the level
  // does not exist or one of its values is missing or not a number.
  static bool GetMyLeveldata(int levelNumber);

  // Back to the values of a fresh process (tests and tools).
  static void ResetStatics();
};
