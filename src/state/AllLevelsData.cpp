/*
 * Loads the level catalogue from XML into static state and copies out the figures of one level on
 * request. Start runs loadXmlData, which leads through loadXmlText and xmlReady to countLevels.
 * GetMyLeveldata reads the document kept in xmlDoc, so a catalogue has to be loaded before it can
 * succeed. Since the figures are static, they describe the level asked for last.
 */
#include "state/AllLevelsData.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/system/Resources.h"

FERRO_COMPONENT(AllLevelsData) {
  type.Method("loadXmlData", &AllLevelsData::loadXmlData)
      .Method("xmlReady", &AllLevelsData::xmlReady)
      .Method("countLevels", &AllLevelsData::countLevels);
}

std::optional<XmlDocument> AllLevelsData::xmlDoc;
bool AllLevelsData::GameIsReadyToplay = false;
std::int32_t AllLevelsData::TrainTotalLevels = 0;
std::int32_t AllLevelsData::LevelStops = 0;
std::int32_t AllLevelsData::MaxRewards = 0;
std::int32_t AllLevelsData::MaxXp = 0;
std::int32_t AllLevelsData::themeNum = 0;
std::int32_t AllLevelsData::TotalMyLevelTime = 0;
std::vector<std::int32_t> AllLevelsData::StopTimes;

namespace {

constexpr const char* kResourceName = "LevelData";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A decimal integer with an optional sign; blanks around it are allowed, nothing else is.
std::optional<std::int32_t> ParseDecimal(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  // std::from_chars accepts a minus sign but no plus, so the plus is removed by hand.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // Without this test "+-5" would be read as -5.
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing must reach the end of the text: "12a" stops at the letter and is refused, and
  // 3000000000 fails because it does not fit in 32 bits.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Reads an integer attribute of `node` into `out`; logs and returns false when it is missing or bad.
bool ReadIntAttribute(const XmlNode& node, const char* name, int level, std::int32_t& out) {
  const std::optional<std::string> text = node.Attribute(name);
  if (!text) {
    Log::Error("LevelData: level {} has no \"{}\"", level, name);
    return false;
  }
  const std::optional<std::int32_t> value = ParseDecimal(*text);
  if (!value) {
    Log::Error("LevelData: level {}: \"{}\" is not a number: \"{}\"", level, name, *text);
    return false;
  }
  // Written only on success, so a bad attribute leaves the old number in out.
  out = *value;
  return true;
}

}  // namespace

void AllLevelsData::Start() { loadXmlData(); }

void AllLevelsData::loadXmlData() {
  const std::optional<std::string> text = Resources::LoadText(kResourceName);
  if (!text) {
    // Without a catalogue the game cannot list its levels; say so and stay not ready.
    Log::Error("LevelData: the level catalogue resource \"{}\" is missing", kResourceName);
    return;
  }
  loadXmlText(*text);
}

void AllLevelsData::loadXmlText(std::string_view text) {
  // The new document replaces the old one before it is checked. If parsing fails, xmlReady does
  // not run, and the ready flag and level total keep their earlier values.
  xmlDoc = XmlDocument::Parse(text);
  if (!xmlDoc->Ok()) {
    Log::Error("LevelData: the level catalogue is not well-formed XML ({})", xmlDoc->Error()->ToString());
    return;
  }
  xmlReady();
}

void AllLevelsData::xmlReady() {
  // Set before the levels are counted, so it tells that the XML was parsed, not that a total was
  // found.
  GameIsReadyToplay = true;
  countLevels();
}

void AllLevelsData::countLevels() {
  const std::vector<XmlNode> roots = xmlDoc ? xmlDoc->Select("tsleveldata") : std::vector<XmlNode>{};
  if (roots.empty()) {
    Log::Error("LevelData: the catalogue has no \"tsleveldata\" root");
    return;
  }
  const std::optional<std::string> total = roots.front().Attribute("totallevels");
  if (!total) {
    Log::Error("LevelData: \"tsleveldata\" has no \"totallevels\"");
    return;
  }
  const std::optional<std::int32_t> value = ParseDecimal(*total);
  if (!value) {
    Log::Error("LevelData: \"totallevels\" is not a number: \"{}\"", *total);
    return;
  }
  // The total is the number stated in the root attribute; GetMyLeveldata checks its range against
  // the leveldata elements actually present.
  TrainTotalLevels = *value;
}

bool AllLevelsData::GetMyLeveldata(int levelNumber) {
  const std::vector<XmlNode> levels = xmlDoc ? xmlDoc->Select("tsleveldata/leveldata") : std::vector<XmlNode>{};
  // Levels count from 1 in document order, so level 3 is levels[2]. Testing for less than 1 first
  // keeps a negative number from becoming a huge unsigned one.
  if (levelNumber < 1 || static_cast<std::size_t>(levelNumber) > levels.size()) {
    Log::Error("LevelData: there is no level {} (the catalogue lists {})", levelNumber, levels.size());
    return false;
  }
  const XmlNode& level = levels[static_cast<std::size_t>(levelNumber - 1)];

  // Cleared before anything is read, so times of the previous level never mix with the new ones.
  StopTimes.clear();
  TotalMyLevelTime = 0;
  // Reading stops at the first bad attribute, when earlier ones are already overwritten. The
  // statics describe one whole level only after a true result.
  if (!ReadIntAttribute(level, "numStop", levelNumber, LevelStops) ||
      !ReadIntAttribute(level, "maxrewards", levelNumber, MaxRewards) ||
      !ReadIntAttribute(level, "xptoearn", levelNumber, MaxXp) ||
      !ReadIntAttribute(level, "themeNum", levelNumber, themeNum)) {
    return false;
  }

  const std::optional<std::string> times = level.Attribute("stationtime");
  // A level without stops may leave the attribute out.
  if (!times && LevelStops > 0) {
    Log::Error("LevelData: level {} has no \"stationtime\"", levelNumber);
    return false;
  }
  std::string_view rest = times ? std::string_view(*times) : std::string_view{};
  // With three stops, "30_45_60" gives 30, 45 and 60 and a total of 135. "30_45" fails at the
  // third stop, reporting 2 times for 3 stops. Times beyond the number of stops are ignored.
  for (int i = 0; i < LevelStops; ++i) {
    if (i > 0) {
      const std::size_t separator = rest.find('_');
      if (separator == std::string_view::npos) {
        Log::Error("LevelData: level {}: \"stationtime\" has {} times for {} stops", levelNumber, i, LevelStops);
        return false;
      }
      rest.remove_prefix(separator + 1);
    }
    // For the last time no separator is found, and substr then takes everything that is left.
    const std::string_view part = rest.substr(0, rest.find('_'));
    const std::optional<std::int32_t> seconds = ParseDecimal(part);
    if (!seconds) {
      Log::Error("LevelData: level {}: station time {} is not a number: \"{}\"", levelNumber, i + 1, part);
      return false;
    }
    StopTimes.push_back(*seconds);
    // Added in 64 bits and then limited, so a huge total stays at the 32-bit maximum instead of
    // overflowing.
    TotalMyLevelTime = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        std::int64_t{TotalMyLevelTime} + *seconds, std::numeric_limits<std::int32_t>::min(),
        std::numeric_limits<std::int32_t>::max()));
  }
  return true;
}

// Also drops the parsed document, so level requests fail until a catalogue is loaded again.
void AllLevelsData::ResetStatics() {
  xmlDoc.reset();
  GameIsReadyToplay = false;
  TrainTotalLevels = 0;
  LevelStops = MaxRewards = MaxXp = themeNum = TotalMyLevelTime = 0;
  StopTimes.clear();
}
