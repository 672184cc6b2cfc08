#include "trackbuilder/Layout.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace trackbuilder {

const std::vector<int>& BoardLimits() {
  static const std::vector<int> limits{25, 30, 50, 60, 80, 100, 130, 150, 180};
  return limits;
}

namespace {

struct Line {
  std::vector<std::string> words;
  int number = 0;
};

bool Number(const std::string& w, float& out) {
  const char* end = w.data() + w.size();
  auto [p, ec] = std::from_chars(w.data(), end, out);
  return ec == std::errc() && p == end;
}

bool Integer(const std::string& w, int& out) {
  const char* end = w.data() + w.size();
  auto [p, ec] = std::from_chars(w.data(), end, out);
  return ec == std::errc() && p == end;
}

bool ReadSide(const std::string& w, Side& out, bool allowBoth) {
  if (w == "left") out = Side::Left;
  else if (w == "right") out = Side::Right;
  else if (w == "both" && allowBoth) out = Side::Both;
  else return false;
  return true;
}

bool ReadWay(const std::string& w, Way& out) {
  if (w == "left") out = Way::Left;
  else if (w == "right") out = Way::Right;
  else if (w == "straight") out = Way::Straight;
  else return false;
  return true;
}

}  // namespace

bool ParseLayout(const std::string& text, const std::string& file, LevelLayout& out, std::vector<std::string>& errors) {
  out = LevelLayout{};
  const std::size_t before = errors.size();
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  bool sawLevel = false;
  while (std::getline(in, raw)) {
    ++number;
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    Line line{{}, number};
    for (std::string w; words >> w;) line.words.push_back(w);
    if (line.words.empty()) continue;
    const auto& w = line.words;
    const std::string where = file + ":" + std::to_string(number) + ": ";
    auto fail = [&](const std::string& what) { errors.push_back(where + what); };
    // "<kind> ... at <distance>": the distance after the word "at".
    auto at = [&](std::size_t i, float& d) {
      if (w.size() <= i + 1 || w[i] != "at" || !Number(w[i + 1], d)) return false;
      return true;
    };
    const std::string& kind = w[0];
    if (kind == "level") {
      if (w.size() != 2 || !Integer(w[1], out.level) || out.level < 1) fail("write \"level N\" with N from 1");
      sawLevel = true;
    } else if (kind == "start") {
      if (w.size() != 6 || w[4] != "heading" || !Number(w[1], out.start.x) || !Number(w[2], out.start.y) ||
          !Number(w[3], out.start.z) || !Number(w[5], out.heading))
        fail("write \"start X Y Z heading DEGREES\"");
    } else if (kind == "straight") {
      Segment s;
      if (w.size() != 2 || !Number(w[1], s.length) || !(s.length > 0.0f)) fail("write \"straight LENGTH\" (metres, above 0)");
      else out.segments.push_back(s);
    } else if (kind == "curve") {
      Segment s;
      s.curve = true;
      if (w.size() != 3 || !Number(w[1], s.radius) || !Number(w[2], s.degrees) || !(s.radius >= 20.0f) ||
          s.degrees == 0.0f || std::abs(s.degrees) > 180.0f)
        fail("write \"curve RADIUS DEGREES\" (radius from 20 m; degrees not 0, at most 180 either way)");
      else out.segments.push_back(s);
    } else if (kind == "train") {
      if (w.size() != 3 || !at(1, out.trainAt)) fail("write \"train at DISTANCE\"");
    } else if (kind == "speed") {
      SpeedBoard b;
      if (w.size() != 4 || !Integer(w[1], b.limit) || !at(2, b.at)) fail("write \"speed LIMIT at DISTANCE\"");
      else if (std::find(BoardLimits().begin(), BoardLimits().end(), b.limit) == BoardLimits().end())
        fail("a speed board shows 25, 30, 50, 60, 80, 100, 130, 150 or 180, not " + w[1]);
      else out.speedBoards.push_back(b);
    } else if (kind == "station") {
      Station s;
      if (w.size() != 4 || !ReadSide(w[1], s.side, false) || !at(2, s.at)) fail("write \"station left|right at DISTANCE\"");
      else out.stations.push_back(s);
    } else if (kind == "crossing") {
      Crossing c;
      if (w.size() != 3 || !at(1, c.at)) fail("write \"crossing at DISTANCE\"");
      else out.crossings.push_back(c);
    } else if (kind == "camera") {
      CameraSpot c;
      if (w.size() != 6 || !at(1, c.at) || !ReadSide(w[3], c.side, false) || !Number(w[4], c.offset) ||
          !Number(w[5], c.height))
        fail("write \"camera at DISTANCE left|right OFFSET HEIGHT\"");
      else out.cameras.push_back(c);
    } else if (kind == "buffer") {
      float d = 0.0f;
      if (w.size() != 3 || !at(1, d)) fail("write \"buffer at DISTANCE\"");
      else out.buffers.push_back(d);
    } else if (kind == "houses" || kind == "trees" || kind == "lamps") {
      Scenery s;
      s.kind = kind == "houses" ? Scenery::Kind::Houses : kind == "trees" ? Scenery::Kind::Trees : Scenery::Kind::Lamps;
      if (w.size() != 4 || !Number(w[1], s.from) || !Number(w[2], s.to) || !(s.to > s.from) ||
          !ReadSide(w[3], s.side, true))
        fail("write \"" + kind + " FROM TO left|right|both\" with FROM below TO");
      else out.scenery.push_back(s);
    } else if (kind == "switch") {
      // switch WAY at D through WAY LENGTH [swipe left|right]
      Switch s;
      const bool shape = (w.size() == 7 || w.size() == 9) && ReadWay(w[1], s.branch) && at(2, s.at) && w[4] == "through" &&
                         ReadWay(w[5], s.through) && Number(w[6], s.throughLength);
      Way swipe = s.branch;
      const bool swipeOk = w.size() == 7 || (w[7] == "swipe" && ReadWay(w[8], swipe) && swipe != Way::Straight);
      if (!shape || !swipeOk) {
        fail("write \"switch left|right|straight at DISTANCE through left|right|straight LENGTH [swipe left|right]\"");
      } else if (s.branch == s.through) {
        fail("a switch's through route must go another way than the line");
      } else if (s.throughLength < 60.0f) {
        fail("a switch's through route needs at least 60 m");
      } else if (swipe == Way::Straight) {
        fail("a switch whose line runs straight on needs \"swipe left|right\": no swipe throws it straight");
      } else {
        s.swipe = swipe;
        s.fake = swipe != s.branch;
        out.switches.push_back(s);
      }
    } else if (kind == "signal") {
      Signal s;
      if (w.size() != 5 || !at(1, s.at) || w[3] != "red" || !Number(w[4], s.red) || !(s.red > 0.0f))
        fail("write \"signal at DISTANCE red SECONDS\" (seconds above 0)");
      else out.signals.push_back(s);
    } else if (kind == "aitrain") {
      AITrain t;
      if (w.size() != 7 || !at(1, t.at) || w[3] != "from" || !ReadSide(w[4], t.from, false) || w[5] != "start" ||
          !Number(w[6], t.start))
        fail("write \"aitrain at DISTANCE from left|right start DISTANCE\"");
      else if (t.start >= t.at)
        fail("an AI train must be started before the locomotive reaches its crossing");
      else out.aiTrains.push_back(t);
    } else if (kind == "scenery-switch") {
      float d = 0.0f;
      if (w.size() != 3 || !at(1, d)) fail("write \"scenery-switch at DISTANCE\"");
      else out.sceneryCuts.push_back(d);
    } else {
      fail("unknown statement \"" + kind + "\"");
    }
  }

  const std::string whole = file + ": ";
  if (!sawLevel) errors.push_back(whole + "the layout has no \"level N\"");
  if (out.segments.empty()) errors.push_back(whole + "the layout has no line (straight or curve)");
  if (out.stations.empty()) errors.push_back(whole + "a level needs at least one station");
  float length = 0.0f;
  for (const Segment& s : out.segments)
    length += s.curve ? s.radius * glm::radians(std::abs(s.degrees)) : s.length;
  auto onLine = [&](float d, const std::string& what) {
    if (d < 0.0f || d > length)
      errors.push_back(whole + what + " at " + std::to_string(static_cast<int>(d)) + " m is off the line (0 to " +
                       std::to_string(static_cast<int>(length)) + " m)");
  };
  if (!out.segments.empty()) {
    onLine(out.trainAt, "the train");
    for (const auto& b : out.speedBoards) onLine(b.at, "a speed board");
    for (const auto& s : out.stations) onLine(s.at, "a station");
    for (const auto& c : out.crossings) onLine(c.at, "a crossing");
    for (const auto& c : out.cameras) onLine(c.at, "a camera spot");
    for (float b : out.buffers) onLine(b, "a buffer stop");
    for (const auto& s : out.switches) onLine(s.at, "a switch");
    for (const auto& s : out.signals) onLine(s.at, "a signal");
    for (const auto& t : out.aiTrains) {
      onLine(t.at, "an AI train's crossing");
      onLine(t.start, "an AI train's start");
    }
    for (float c : out.sceneryCuts) onLine(c, "a scenery switch");
  }
  // Switches in the order the train meets them: the level controller throws them in that order.
  std::sort(out.switches.begin(), out.switches.end(), [](const Switch& a, const Switch& b) { return a.at < b.at; });
  std::sort(out.sceneryCuts.begin(), out.sceneryCuts.end());
  for (std::size_t i = 1; i < out.sceneryCuts.size(); ++i)
    if (out.sceneryCuts[i] - out.sceneryCuts[i - 1] < 350.0f)
      errors.push_back(whole + "scenery switches need 350 m between them (at " + std::to_string(static_cast<int>(out.sceneryCuts[i - 1])) +
                       " and " + std::to_string(static_cast<int>(out.sceneryCuts[i])) + " m)");
  // Stations are served in the order the train meets them.
  std::sort(out.stations.begin(), out.stations.end(), [](const Station& a, const Station& b) { return a.at < b.at; });
  return errors.size() == before;
}

}  // namespace trackbuilder
