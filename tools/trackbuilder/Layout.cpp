/*
 * Turns the text of a level's layout into a LevelLayout and gathers one message per mistake.
 * ParseLayout drives it: ReadStatements cuts the text into lines and words and hands each line to
 * the reader chosen by its first word. That reader checks the whole statement before it appends to
 * one of the layout's lists. Checks that need the complete layout, such as distances against the
 * line's length and the order along it, run after the last line. Mistakes don't stop the reading,
 * so a single run reports as many as it can.
 */
#include "trackbuilder/Layout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

namespace trackbuilder {

// Keep the values ascending and nine in number: the level builder turns a limit's index here into
// a blend factor by dividing by 8, and writes its board faces in this order. ReadSpeed also spells
// the values out in its message.
const std::vector<int>& BoardLimits() {
  static const std::vector<int> limits{25, 30, 50, 60, 80, 100, 130, 150, 180};
  return limits;
}

namespace {

using Words = std::vector<std::string>;

// The whole word must be a number: for "12m" from_chars stops at the m, p is not end, and the word
// is refused. It takes no leading plus sign and ignores the locale. Since `out` may already hold
// the 12 by then, use it only after a true result.
bool Number(const std::string& w, float& out) {
  const char* end = w.data() + w.size();
  auto [p, ec] = std::from_chars(w.data(), end, out);
  return ec == std::errc() && p == end;
}

// As strict as Number, and for whole numbers: "30.0" fails because reading stops at the point, and
// a value too large for an int comes back through ec.
bool Integer(const std::string& w, int& out) {
  const char* end = w.data() + w.size();
  auto [p, ec] = std::from_chars(w.data(), end, out);
  return ec == std::errc() && p == end;
}

// `out` keeps its old value when the word is refused. Scenery alone passes allowBoth as true; a
// station, a camera or an AI train has to name one side.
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

// "<kind> ... at <distance>": the distance after the word "at" at position `i`.
bool At(const Words& w, std::size_t i, float& d) {
  // The length test must come first, since it is what makes w[i] and w[i + 1] valid. In "speed 30
  // at 60" i is 2, so four words are needed and d becomes 60.
  if (w.size() <= i + 1 || w[i] != "at" || !Number(w[i + 1], d)) return false;
  return true;
}

// A statement reader adds what its line says to the layout, or returns what is wrong with the
// line ("" when nothing is).
using Reader = std::string (*)(const Words& w, LevelLayout& out);

// The number goes straight into the layout, so a refused 0 stays there; the message is what makes
// ParseLayout return false. A second "level" line replaces the first.
std::string ReadLevel(const Words& w, LevelLayout& out) {
  if (w.size() != 2 || !Integer(w[1], out.level) || out.level < 1) return "write \"level N\" with N from 1";
  return "";
}

std::string ReadStart(const Words& w, LevelLayout& out) {
  if (w.size() != 6 || w[4] != "heading" || !Number(w[1], out.start.x) || !Number(w[2], out.start.y) || !Number(w[3], out.start.z) ||
      !Number(w[5], out.heading))
    return "write \"start X Y Z heading DEGREES\"";
  return "";
}

std::string ReadStraight(const Words& w, LevelLayout& out) {
  Segment s;
  // Written as a negated comparison so that a NaN, which from_chars can read from the word "nan",
  // is refused along with zero and negative lengths.
  if (w.size() != 2 || !Number(w[1], s.length) || !(s.length > 0.0f)) return "write \"straight LENGTH\" (metres, above 0)";
  out.segments.push_back(s);
  return "";
}

// Length stays 0 for a curve; radius and angle give it later. "curve 250 -40" passes, with the
// minus sign meaning a left turn.
std::string ReadCurve(const Words& w, LevelLayout& out) {
  Segment s;
  s.curve = true;
  if (w.size() != 3 || !Number(w[1], s.radius) || !Number(w[2], s.degrees) || !(s.radius >= 20.0f) || s.degrees == 0.0f ||
      std::abs(s.degrees) > 180.0f)
    return "write \"curve RADIUS DEGREES\" (radius from 20 m; degrees not 0, at most 180 either way)";
  out.segments.push_back(s);
  return "";
}

std::string ReadTrain(const Words& w, LevelLayout& out) {
  if (w.size() != 3 || !At(w, 1, out.trainAt)) return "write \"train at DISTANCE\"";
  return "";
}

std::string ReadSpeed(const Words& w, LevelLayout& out) {
  // The board is filled in locally and appended only after both checks, so a refused line leaves
  // no half-read board in the list.
  SpeedBoard b;
  if (w.size() != 4 || !Integer(w[1], b.limit) || !At(w, 2, b.at)) return "write \"speed LIMIT at DISTANCE\"";
  if (std::find(BoardLimits().begin(), BoardLimits().end(), b.limit) == BoardLimits().end())
    return "a speed board shows 25, 30, 50, 60, 80, 100, 130, 150 or 180, not " + w[1];
  out.speedBoards.push_back(b);
  return "";
}

std::string ReadStation(const Words& w, LevelLayout& out) {
  Station s;
  if (w.size() != 4 || !ReadSide(w[1], s.side, false) || !At(w, 2, s.at)) return "write \"station left|right at DISTANCE\"";
  out.stations.push_back(s);
  return "";
}

std::string ReadCrossing(const Words& w, LevelLayout& out) {
  Crossing c;
  if (w.size() != 3 || !At(w, 1, c.at)) return "write \"crossing at DISTANCE\"";
  out.crossings.push_back(c);
  return "";
}

std::string ReadCamera(const Words& w, LevelLayout& out) {
  CameraSpot c;
  if (w.size() != 6 || !At(w, 1, c.at) || !ReadSide(w[3], c.side, false) || !Number(w[4], c.offset) || !Number(w[5], c.height))
    return "write \"camera at DISTANCE left|right OFFSET HEIGHT\"";
  out.cameras.push_back(c);
  return "";
}

std::string ReadBuffer(const Words& w, LevelLayout& out) {
  float d = 0.0f;
  if (w.size() != 3 || !At(w, 1, d)) return "write \"buffer at DISTANCE\"";
  out.buffers.push_back(d);
  return "";
}

// houses, trees and lamps
std::string ReadScenery(const Words& w, LevelLayout& out) {
  const std::string& kind = w[0];
  Scenery s;
  // Lamps is the fallback because ReaderFor sends just three words here, and the other two have
  // been tested by then.
  s.kind = kind == "houses" ? Scenery::Kind::Houses : kind == "trees" ? Scenery::Kind::Trees : Scenery::Kind::Lamps;
  if (w.size() != 4 || !Number(w[1], s.from) || !Number(w[2], s.to) || !(s.to > s.from) || !ReadSide(w[3], s.side, true))
    return "write \"" + kind + " FROM TO left|right|both\" with FROM below TO";
  out.scenery.push_back(s);
  return "";
}

// switch WAY at D through WAY LENGTH [swipe left|right]
std::string ReadSwitch(const Words& w, LevelLayout& out) {
  Switch s;
  // Seven words without the swipe, nine with it. In "switch right at 620 through straight 160" the
  // distance is word 3, the through way word 5 and its length word 6.
  const bool shape = (w.size() == 7 || w.size() == 9) && ReadWay(w[1], s.branch) && At(w, 2, s.at) && w[4] == "through" &&
                     ReadWay(w[5], s.through) && Number(w[6], s.throughLength);
  // Without the two swipe words the branch's own way is the accepted swipe. An explicit "swipe
  // straight" is refused in the next test, so the later test for Straight catches a straight
  // branch with no swipe given.
  Way swipe = s.branch;
  const bool swipeOk = w.size() == 7 || (w.size() == 9 && w[7] == "swipe" && ReadWay(w[8], swipe) && swipe != Way::Straight);
  if (!shape || !swipeOk) return "write \"switch left|right|straight at DISTANCE through left|right|straight LENGTH [swipe left|right]\"";
  if (s.branch == s.through) return "a switch's through route must go another way than the line";
  if (s.throughLength < 60.0f) return "a switch's through route needs at least 60 m";
  if (swipe == Way::Straight) return "a switch whose line runs straight on needs \"swipe left|right\": no swipe throws it straight";
  s.swipe = swipe;
  // "switch straight at 900 through left 150 swipe right" gives branch Straight and swipe Right,
  // so fake is true; "switch right ..." without a swipe gives Right twice and false.
  s.fake = swipe != s.branch;
  out.switches.push_back(s);
  return "";
}

std::string ReadSignal(const Words& w, LevelLayout& out) {
  Signal s;
  if (w.size() != 5 || !At(w, 1, s.at) || w[3] != "red" || !Number(w[4], s.red) || !(s.red > 0.0f))
    return "write \"signal at DISTANCE red SECONDS\" (seconds above 0)";
  out.signals.push_back(s);
  return "";
}

std::string ReadAITrain(const Words& w, LevelLayout& out) {
  AITrain t;
  if (w.size() != 7 || !At(w, 1, t.at) || w[3] != "from" || !ReadSide(w[4], t.from, false) || w[5] != "start" || !Number(w[6], t.start))
    return "write \"aitrain at DISTANCE from left|right start DISTANCE\"";
  // The start has to lie strictly before the crossing; equal distances are refused too.
  if (t.start >= t.at) return "an AI train must be started before the locomotive reaches its crossing";
  out.aiTrains.push_back(t);
  return "";
}

std::string ReadSceneryCut(const Words& w, LevelLayout& out) {
  float d = 0.0f;
  if (w.size() != 3 || !At(w, 1, d)) return "write \"scenery-switch at DISTANCE\"";
  out.sceneryCuts.push_back(d);
  return "";
}

// Returns nullptr for an unknown word, which ReadStatements turns into a message. A new statement
// needs an entry here; the three scenery words share a reader that looks at w[0] to tell them
// apart.
Reader ReaderFor(const std::string& kind) {
  static const std::map<std::string, Reader> readers{
      {"level", ReadLevel},       {"start", ReadStart},       {"straight", ReadStraight}, {"curve", ReadCurve},
      {"train", ReadTrain},       {"speed", ReadSpeed},       {"station", ReadStation},   {"crossing", ReadCrossing},
      {"camera", ReadCamera},     {"buffer", ReadBuffer},     {"houses", ReadScenery},    {"trees", ReadScenery},
      {"lamps", ReadScenery},     {"switch", ReadSwitch},     {"signal", ReadSignal},     {"aitrain", ReadAITrain},
      {"scenery-switch", ReadSceneryCut},
  };
  const auto it = readers.find(kind);
  return it == readers.end() ? nullptr : it->second;
}

// Reads every statement, one message per faulty line; false when the layout has no "level".
bool ReadStatements(const std::string& text, const std::string& file, LevelLayout& out, std::vector<std::string>& errors) {
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  bool sawLevel = false;
  while (std::getline(in, raw)) {
    // Counted before blank and comment lines are skipped, so messages carry the number an editor
    // shows.
    ++number;
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    Words w;
    // Extraction splits on any white space, the carriage return of a Windows line ending included.
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    const std::string& kind = w[0];
    // Set before the line is read, so a faulty "level" line yields its own message and not a
    // second one saying that the level is absent.
    if (kind == "level") sawLevel = true;
    const Reader read = ReaderFor(kind);
    const std::string wrong = read ? read(w, out) : "unknown statement \"" + kind + "\"";
    if (!wrong.empty()) errors.push_back(file + ":" + std::to_string(number) + ": " + wrong);
  }
  return sawLevel;
}

// Every distance the layout names must lie on its line.
void CheckDistances(const LevelLayout& out, const std::string& whole, std::vector<std::string>& errors) {
  float length = 0.0f;
  // A curve adds its arc, radius times angle in radians: "straight 200" and "curve 250 -40" make
  // 200 + 174.5 = 374.5 m.
  for (const Segment& s : out.segments) length += s.curve ? s.radius * glm::radians(std::abs(s.degrees)) : s.length;
  auto onLine = [&](float d, const std::string& what) {
    // Both ends of the line are allowed. On that 374.5 m line a station at 400 is reported as off
    // the line (0 to 374 m), as the casts drop the fraction.
    if (d < 0.0f || d > length)
      errors.push_back(whole + what + " at " + std::to_string(static_cast<int>(d)) + " m is off the line (0 to " +
                       std::to_string(static_cast<int>(length)) + " m)");
  };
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

// Puts switches, scenery cuts and stations in the order the train meets them, and checks the
// cuts lie far enough apart.
void OrderAlongTheLine(LevelLayout& out, const std::string& whole, std::vector<std::string>& errors) {
  // The level controller throws the switches in that order.
  std::sort(out.switches.begin(), out.switches.end(), [](const Switch& a, const Switch& b) { return a.at < b.at; });
  std::sort(out.sceneryCuts.begin(), out.sceneryCuts.end());
  // Starting at 1 compares each cut with the one before it, which is meaningful only after the
  // sort; with no cut or one the loop does nothing. A gap of exactly 350 m passes.
  for (std::size_t i = 1; i < out.sceneryCuts.size(); ++i)
    if (out.sceneryCuts[i] - out.sceneryCuts[i - 1] < 350.0f)
      errors.push_back(whole + "scenery switches need 350 m between them (at " + std::to_string(static_cast<int>(out.sceneryCuts[i - 1])) +
                       " and " + std::to_string(static_cast<int>(out.sceneryCuts[i])) + " m)");
  // Stations are served in that order.
  std::sort(out.stations.begin(), out.stations.end(), [](const Station& a, const Station& b) { return a.at < b.at; });
}

}  // namespace

// `out` is wiped first, while messages are added to whatever `errors` already holds; success
// therefore means that the list did not grow, not that it is empty.
bool ParseLayout(const std::string& text, const std::string& file, LevelLayout& out, std::vector<std::string>& errors) {
  out = LevelLayout{};
  const std::size_t before = errors.size();
  const bool sawLevel = ReadStatements(text, file, out, errors);
  const std::string whole = file + ": ";
  if (!sawLevel) errors.push_back(whole + "the layout has no \"level N\"");
  if (out.segments.empty()) errors.push_back(whole + "the layout has no line (straight or curve)");
  if (out.stations.empty()) errors.push_back(whole + "a level needs at least one station");
  // With no pieces the length would be 0 and nearly each distance would be reported, burying the
  // real mistake, so the check is skipped.
  if (!out.segments.empty()) CheckDistances(out, whole, errors);
  OrderAlongTheLine(out, whole, errors);
  return errors.size() == before;
}

}  // namespace trackbuilder
