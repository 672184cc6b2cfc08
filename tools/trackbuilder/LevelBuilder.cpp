/*
 * Writes a level as a tree of JSON scene objects, placing things by their distance along one
 * TrackPath. BuildLevel makes a LevelWriter, whose Build first plans the switches and checks the
 * layout, and starts the tree only when there are no errors. Objects find each other through "@"
 * paths made of names, so a name given in one method has to match the path written in another. The
 * switch plans, the other trains' lines and the house positions are shared state: the first two
 * are filled before any object is written, the last as houses are placed. ScenePrefabs supplies
 * the templates that the level names as "prefab".
 */
#include "trackbuilder/LevelBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "trackbuilder/TrackPath.h"

namespace trackbuilder {

namespace {

// Trigger kinds (eTRIGGER_STATE) as the scene writes them.
enum TriggerKind {
  // These numbers go into mTriggerState as they stand, so changing one changes the meaning of the
  // scenes written; new kinds must not reuse or shift them.
  kSpeedLimiter = 1,
  kHorn = 2,
  kHornGateClose = 3,
  kDirectionChangeEnable = 4,
  kStationStop = 5,
  kDirectionChangeDisable = 6,
  kAITrainStart = 7,
  kAICarStart = 8,
  kTrainSignalAlert = 9,
  kTrainSignalAlertExit = 10,
  kLeftStation = 11,
  kRightStation = 12,
  kStaticCameraEntry = 13,
  kStaticCameraExit = 14,
};

// VisibleTrack puts a rail at half of this, 0.75 m, on each side of the centre line.
constexpr float kGauge = 1.5f;          // wheel to wheel; the visible rails sit under the wheels
constexpr float kRailHeight = 0.172f;   // of the rail profile: its head is the rail top (y = 0)
// The ballast profile in VisibleTrack repeats -0.56 for its foot, so the two have to change
// together or the ballast will float or sink.
constexpr float kGroundY = -0.56f;
// With the ground at -0.56 this makes the platform block 1.51 m high.
constexpr float kPlatformTop = 0.95f;
constexpr float kPlatformEdge = 1.75f;  // from the centre line; the cars are 2.8 m wide
constexpr float kPlatformWidth = 4.0f;
// Together with kPlatformAhead this gives a 70 m platform whose middle lies 15 m before the stop
// mark.
constexpr float kPlatformBack = 50.0f;  // metres of platform behind the stop mark (the cars)
constexpr float kPlatformAhead = 20.0f;
// The zone is centred on the stop mark, 11 m to each side.
constexpr float kStopZoneLength = 22.0f;
// Beyond the platform's end at 20 m and the stop zone's end at 11 m. The next station's side is
// announced 5 m past the blocker at the earliest.
constexpr float kBlockerAhead = 38.0f;
constexpr float kVolumeWidth = 5.0f;
constexpr float kVolumeHeight = 4.0f;
// A switch's window opens this far before the switch and closes just short of it, before the
// front bogie reaches the first piece that the switch changes.
constexpr float kSwitchWindowOpen = 110.0f;
// For a switch at 620 m the window runs from 510 m to 610 m.
constexpr float kSwitchWindowClose = 10.0f;
// Ten metres past the opening of the window, so the driver is still short of the board when swipes
// start to count.
constexpr float kArrowBoardBefore = 100.0f;
// Branch pieces are switched until the two routes lie this far apart, beyond the reach of a rail
// guide looking for the nearest piece.
constexpr float kRoutesApart = 4.0f;
// Both the check in Build and the approach volume in Signals use this, so the check holds for the
// place where the volume ends up.
constexpr float kSignalApproach = 150.0f;
constexpr float kAITrackHalf = 170.0f;   // the other line's length each side of the crossing
// Must stay below kAITrackHalf, as the waiting place is at 170 - 120 = 50 m along the other line;
// the end point, 30 m further out on the far side, must fit too.
constexpr float kAITrainWaits = 120.0f;  // its train's centre, from the crossing
// At this speed the 120 m to the crossing take 7.5 s.
constexpr float kAITrainSpeed = 16.0f;   // m/s
constexpr float kStretchSwitchAfter = 100.0f;  // a scenery switch acts this far past its cut

// The same order as the arrows in Switches: straight, left, right.
int WayValue(Way w) { return w == Way::Left ? 1 : w == Way::Right ? 2 : 0; }  // eDIRECTION_TO_CHANGE

// A small deterministic generator: the same layout always gives the same village.
class Random {
 public:
  // The product wraps as unsigned arithmetic does. Adding 1 gives seed 0 a state of 1; a state of
  // 0 would stay 0 through the shifts and give the same number for ever.
  explicit Random(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
  float Next() {  // [0, 1)
    // The three shifts and their order define the sequence. Changing them moves the houses, trees
    // and passengers of existing levels.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits divided by 2^24: a float holds 24 bits exactly, so the largest result is
    // 16777215 / 16777216 and 1 is not reached.
    return static_cast<float>(state_ >> 8) / 16777216.0f;
  }
  // Takes one draw from the sequence, even when a equals b.
  float Range(float a, float b) { return a + (b - a) * Next(); }
  // Gives 0 to n - 1, for n of at least 1; with n = 3 a draw of 0.5 gives 1. The min keeps the
  // index in range however the product rounds.
  int Pick(int n) { return std::min(n - 1, static_cast<int>(Next() * static_cast<float>(n))); }

 private:
  std::uint32_t state_;
};

// Placement offsets count to the right as positive, so this sign turns a distance from the line
// into an offset on the wanted side. Both gives +1; callers pass one side.
float SideSign(Side s) { return s == Side::Left ? -1.0f : 1.0f; }

// Angles that turn +z towards `to`. Yaw is 0 along +z and 90 along +x, as for headings, and pitch
// is positive when looking down: from (0, 0, 0) to (10, -10, 0) gives yaw 90 and pitch 45.
glm::vec3 LookEuler(const glm::vec3& from, const glm::vec3& to) {
  const glm::vec3 d = to - from;
  const float yaw = glm::degrees(std::atan2(d.x, d.z));
  const float pitch = -glm::degrees(std::atan2(d.y, glm::length(glm::vec2(d.x, d.z))));
  return {pitch, yaw, 0.0f};
}

// The centre and the trigger flag are written only when they differ from zero and false, which
// keeps the file short.
Json BoxCollider(const glm::vec3& size, const glm::vec3& center, bool trigger) {
  Json c{{"type", "BoxCollider"}, {"size", V3(size)}};
  if (center != glm::vec3(0.0f)) c["center"] = V3(center);
  if (trigger) c["isTrigger"] = true;
  return c;
}

// SpeedLimit is written for a speed limiter alone; for other kinds the argument is ignored.
Json TriggerRecord(int kind, int speedLimit = 0) {
  Json t{{"type", "TriggerPropertiesForTrain"}, {"mTriggerState", kind}};
  if (kind == kSpeedLimiter) t["SpeedLimit"] = speedLimit;
  return t;
}

// A volume over the track at `p`, `length` metres long.
Obj Volume(const std::string& name, const Placement& p, float length, int kind) {
  Obj v(name);
  v.At(p.position).Yaw(p.heading);
  // Lifted by half its height, the box stands on the rail top and reaches from y 0 to 4. It is
  // centred on `p`, so half of the length lies before that point. The collider has to be added
  // before the record, because Switches changes the record as component 1.
  v.Add(BoxCollider({kVolumeWidth, kVolumeHeight, length}, {0.0f, kVolumeHeight * 0.5f, 0.0f}, true));
  v.Add(TriggerRecord(kind));
  return v;
}

// How far the line strays from the straight chord between two distances: volumes and platforms
// are boxes, so they need nearly straight track.
float Sagitta(const TrackPath& path, float from, float to) {
  // A 70 m platform on a curve of 250 m radius strays 70 * 70 / (8 * 250) = 2.45 m, well over the
  // 0.6 m that Build allows; at about 1020 m radius it just passes.
  const glm::vec3 a = path.At(from).position, b = path.At(to).position;
  const glm::vec3 ab = b - a;
  float worst = 0.0f;
  for (const glm::vec3& p : path.Points(from, to, 2.0f)) {
    // The nearest point on the chord: t is the share of the way from a to b, clamped to the ends.
    // The small floor avoids dividing by zero when both distances give the same point.
    const float t = glm::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    worst = std::max(worst, glm::length(p - (a + ab * t)));
  }
  return worst;
}

// The placement in the middle of a stretch, with the chord's heading.
Placement Middle(const TrackPath& path, float from, float to) {
  const glm::vec3 a = path.At(from).position, b = path.At(to).position;
  // Takes the point on the line for its remaining fields, then replaces heading and position by
  // those of the chord, so a box placed here has its ends on the line.
  Placement p = path.At(0.5f * (from + to));
  p.heading = glm::degrees(std::atan2(b.x - a.x, b.z - a.z));
  p.position = 0.5f * (a + b);
  return p;
}

// Seven-segment digits of black boxes on a board face: boards read at a glance from the cab.
void Digits(Obj& board, int value, float faceZ) {
  // One letter per lit bar: a top, b and c the right side from top to bottom, d bottom, e and f
  // the left side from bottom to top, g the middle. The value must not be negative, since each
  // character indexes this table as a digit.
  static const char* kSegments[10] = {"abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"};
  const std::string text = std::to_string(value);
  const float w = 0.26f, h = 0.46f, t = 0.06f, gap = 0.1f;
  // "30" is 2 * 0.26 + 0.1 = 0.62 wide, so its digits are centred at -0.18 and +0.18.
  const float total = static_cast<float>(text.size()) * w + static_cast<float>(text.size() - 1) * gap;
  const Json ink = Material({0.03f, 0.03f, 0.03f});
  for (std::size_t i = 0; i < text.size(); ++i) {
    const float cx = -total * 0.5f + w * 0.5f + static_cast<float>(i) * (w + gap);
    for (const char* s = kSegments[text[i] - '0']; *s; ++s) {
      glm::vec3 c(cx, 0.0f, faceZ), size(w, t, 0.02f);
      switch (*s) {
        case 'a': c.y = h * 0.5f; break;
        case 'd': c.y = -h * 0.5f; break;
        case 'g': c.y = 0.0f; break;
        default:
          // Upright bars are half the digit's height and sit at a quarter of it above or below the
          // middle: b goes to x + 0.13, y + 0.115.
          size = {t, h * 0.5f, 0.02f};
          c.x += (*s == 'b' || *s == 'c') ? w * 0.5f : -w * 0.5f;
          c.y = (*s == 'b' || *s == 'f') ? h * 0.25f : -h * 0.25f;
      }
      // The digit's index and the letter make the name, such as Seg0a, which is unique on the
      // board because no digit lists a letter twice.
      board.Child(Visual(std::string("Seg") + std::to_string(i) + *s, c, BoxMesh(size), ink));
    }
  }
}

glm::vec3 BoardColor(int limit) {
  // One face per limit: pale for slow limits, warmer as they rise, so a board's colour alone
  // hints at its number.
  const auto& limits = BoardLimits();
  const auto at = std::find(limits.begin(), limits.end(), limit);
  // The 8 is the index of the last of the nine limits: 25 gives 0, 80 at index 4 gives 0.5 and 180
  // gives 1. A limit that is not in the list gets the palest face.
  const float t = at == limits.end() ? 0.0f : static_cast<float>(at - limits.begin()) / 8.0f;
  return glm::mix(glm::vec3(0.95f, 0.95f, 0.9f), glm::vec3(1.0f, 0.75f, 0.3f), t);
}

// Emits 35% of its own colour, so the face can be read in the dark without being fully lit.
Json BoardMaterial(int limit) { return Material(BoardColor(limit), BoardColor(limit) * 0.35f); }

// Holds what the writing methods share while one level is built. Layout, catalogue, options and
// errors are kept as references and must outlive the writer. Use a fresh writer for each level,
// since the plans, the other lines and the placed houses only grow.
class LevelWriter {
 public:
  LevelWriter(const LevelLayout& layout, const CatalogueLevel& catalogue, const LevelOptions& options,
              std::vector<std::string>& errors)
      : l_(layout), cat_(catalogue), opt_(options), errors_(errors), path_(layout.start, layout.heading, layout.segments),
        name_("Level" + std::to_string(layout.level)), random_(static_cast<std::uint32_t>(layout.level)) {}

  // Checks first, writes second, and touches `out` only on success.
  bool Build(Json& out) {
    // Has to run before the objects are written: Track leaves out the pieces planned here,
    // Switches writes them, and Clear keeps scenery off the through routes.
    PlanSwitches();
    // Clear reads these lines to keep houses and trees away from the other trains' tracks, so they
    // must exist before Scenery runs.
    for (const AITrain& t : l_.aiTrains) otherLines_.push_back(AILine(t));
    // With the train at 30 m a signal at 170 m would have its approach at 20 m, behind the start,
    // so the train would not run into that volume; 180 m is the nearest that passes.
    for (const Signal& sig : l_.signals)
      if (sig.at - kSignalApproach < l_.trainAt)
        Error("the signal at " + std::to_string(static_cast<int>(sig.at)) + " m needs its " +
              std::to_string(static_cast<int>(kSignalApproach)) + " m approach after the train's start");
    // LevelData takes its number of stops from the catalogue while the stations come from the
    // layout, so both have to agree.
    if (static_cast<int>(l_.stations.size()) != cat_.numStop)
      Error("the layout has " + std::to_string(l_.stations.size()) + " stations but the catalogue gives level " +
            std::to_string(l_.level) + " " + std::to_string(cat_.numStop) + " stops");
    for (const Station& s : l_.stations)
      if (Sagitta(path_, s.at - kPlatformBack, s.at + kPlatformAhead) > 0.6f)
        Error("the station at " + std::to_string(static_cast<int>(s.at)) + " m is on a curve; platforms need straight track");
    // The 148 m tested cover the horn zone and the road. On a curve the 1.5 m limit means a radius
    // of at least about 1825 m.
    for (const Crossing& c : l_.crossings)
      if (Sagitta(path_, c.at - 140.0f, c.at + 8.0f) > 1.5f)
        Error("the crossing at " + std::to_string(static_cast<int>(c.at)) + " m needs 140 m of straight track before it");
    // Tests the whole list, including messages the caller passed in. The writing below relies on
    // it: a switch that fails its check gets no plan, and Switches pairs plans and layout switches
    // by index.
    if (!errors_.empty()) return false;

    Obj root(name_);
    // The level's root is written inactive, so the objects below it start switched off with it.
    root.Active(false);
    root.Child(LevelDataObject());
    root.Child(ManagerObject());
    // The placement on the line gives both the position and the heading of the train's start
    // marker.
    const Placement start = path_.At(l_.trainAt);
    root.Child(Obj("TrainPos").At(start.position).Yaw(start.heading));
    OpeningViews(root);
    root.Child(Track());
    root.Child(Triggers());
    root.Child(Stations());
    root.Child(Crossings());
    root.Child(Switches());
    root.Child(Signals());
    root.Child(AITrains());
    Obj buffers("BufferStops");
    for (std::size_t i = 0; i < l_.buffers.size(); ++i) buffers.Child(BufferStop("BufferStop" + std::to_string(i + 1), l_.buffers[i]));
    root.Child(buffers);
    // The one part that is optional, and the one that draws from random_; leaving it out does not
    // change the track or the stations.
    if (opt_.scenery) root.Child(Scenery());
    // The finished tree is copied out only here, so a caller keeps its old value when the level
    // has errors.
    out = root.json();
    return true;
  }

 private:
  void Error(const std::string& e) { errors_.push_back(name_ + ": " + e); }
  // Turns "Stations/Station1" into "Level3/Stations/Station1": paths start at the level's root,
  // whose name has to be the one Build gives it.
  std::string P(const std::string& below) const { return name_ + "/" + below; }

  Obj LevelDataObject() const {
    // The times go out in the catalogue's order, as a list of its own; their count is not compared
    // with the number of stops here.
    Json times = Json::array();
    for (int t : cat_.stationTimes) times.push_back(t);
    return Obj("LevelData").Add(Json{{"type", "LevelData"},
                                     {"mi_Level", l_.level},
                                     {"mi_NoOfStops", cat_.numStop},
                                     {"mf_TimeInSec", times},
                                     {"_iMaximumRewards", cat_.maxRewards},
                                     {"_iMaximumXPToGainForRewards", cat_.xpToEarn}});
  }

  // Wires the level controller to objects that other methods write. The paths repeat the names
  // from Stations and StationObject, so renaming a zone, blocker or passenger there means changing
  // it here too.
  Obj ManagerObject() const {
    Json trains = Json::array(), triggers = Json::array(), blockers = Json::array(), characters = Json::array();
    for (const auto& t : opt_.trainTemplates) trains.push_back(Json{{"prefab", t}});
    // Triggers, blockers and characters are parallel lists with one entry per station, in the
    // order in which the train serves them.
    for (std::size_t i = 0; i < l_.stations.size(); ++i) {
      const std::string s = "Stations/Station" + std::to_string(i + 1);
      triggers.push_back(Ref(P(s + "Zone/StopTrigger")));
      blockers.push_back(Ref(P(s + "Blocker")));
      // Both lists are written for each station, but only the one on the platform's side gets the
      // passengers; the other stays empty so that the entry keeps its shape.
      Json left = Json::array(), right = Json::array();
      for (int k = 1; k <= kPassengers; ++k)
        (l_.stations[i].side == Side::Left ? left : right).push_back(Ref(P(s + "/Passengers/Passenger" + std::to_string(k))));
      characters.push_back(Json{{"_characterInStationLeftSide", left}, {"_characterInStationRightSide", right}});
    }
    // The side flag comes from the first station along the line, so there must be at least one;
    // ParseLayout demands that and also sorts them.
    return Obj("GamePlayManager")
        .Add(Json{{"type", "GamePlayManager"},
                  {"_cColorForNormalText", Rgba({1.0f, 1.0f, 1.0f, 1.0f})},
                  {"_cColorForWaringText", Rgba({1.0f, 0.27f, 0.2f, 1.0f})},
                  {"_DiffTrains", trains},
                  {"mb_IsStationLeftSide", l_.stations.front().side == Side::Left},
                  {"_SoundImgs", Json::array({"button_green", "button_red"})},
                  {"_StationTrigger", triggers},
                  {"_StationRoadBlocker", blockers},
                  {"_StationCharacters", characters},
                  {"mf_TimerTargetToCalculateXP", 1.0},
                  {"_scrTrackChangeHandlerInOrder", SwitchRefs()}});
  }

  // Keeps the order of the layout's switches, which ParseLayout has sorted by distance, so that
  // the names count up along the line.
  Json SwitchRefs() const {
    Json refs = Json::array();
    for (std::size_t i = 0; i < l_.switches.size(); ++i) refs.push_back(Ref(P("Switches/Switch" + std::to_string(i + 1))));
    return refs;
  }

  // --- switches -----------------------------------------------------------------------------------
  struct SwitchPlan {
    // Together with branchPieces this is a half-open range: 10 and 10 mean pieces 10 to 19.
    std::size_t firstPiece = 0;  // the first piece of the line past the switch point
    std::size_t branchPieces = 0;
    float at = 0.0f;             // the switch point, on a piece boundary
    TrackPath through;
  };

  // The way the line itself goes on from a distance: its heading 30 m on.
  Way LineWay(float at) const {
    // Turns of up to 1.5 degrees in 30 m count as straight on, which covers curves above about
    // 1150 m radius. A curve of 250 m turns 6.9 degrees in that stretch and gives a clear side.
    const float turn = path_.At(at + 30.0f).heading - path_.At(at).heading;
    return turn > 1.5f ? Way::Right : turn < -1.5f ? Way::Left : Way::Straight;
  }

  // Works out for each switch where it really lies, what its through route looks like and which
  // pieces of the line it has to switch. Adds one plan per switch, in layout order, or an error.
  void PlanSwitches() {
    const auto& pieces = path_.pieces();
    for (const Switch& sw : l_.switches) {
      const std::string where = "the switch at " + std::to_string(static_cast<int>(sw.at)) + " m";
      // The switch point is the piece boundary nearest the distance written.
      std::size_t first = 0;
      // A linear search over the start points of the pieces. The switch has to fall on a boundary
      // because whole rail pieces are exchanged when it is thrown.
      float best = 1e9f;
      const glm::vec3 wanted = path_.At(sw.at).position;
      for (std::size_t i = 0; i < pieces.size(); ++i)
        if (float d = glm::length(pieces[i].from - wanted); d < best) best = d, first = i;
      float at = sw.at;
      // Called for its second argument, which receives the distance of the chosen boundary; from
      // here on the switch is placed by that and not by the distance written.
      path_.DistanceTo(pieces[first].from, &at);
      // Checked at the boundary rather than at the written distance, because the way the line goes
      // there is what the driver sees.
      if (LineWay(at) != sw.branch) {
        Error(where + ": the line does not go " + (sw.branch == Way::Left ? "left" : sw.branch == Way::Right ? "right" : "straight on") +
              " there (the line past a switch is its branch)");
        // No plan is added, so the plans no longer line up with the layout's switches; the error
        // makes Build stop before anyone pairs them.
        continue;
      }
      const Placement p = path_.At(at);
      std::vector<Segment> segs;
      segs.reserve(2);
      // A through route that bends spends part of its length on the curve: 200 m radius and 12
      // degrees are 41.9 m, so "left 150" leaves 108.1 m of straight. The 60 m minimum in
      // ReadSwitch still leaves 18.1 m.
      float left = sw.throughLength;
      if (sw.through != Way::Straight) {
        Segment bend;
        bend.curve = true;
        bend.radius = 200.0f;
        bend.degrees = sw.through == Way::Left ? -12.0f : 12.0f;
        segs.push_back(bend);
        left -= bend.radius * glm::radians(12.0f);
      }
      // Skips a leftover straight of a metre or less, which would make a needlessly short rail
      // piece.
      if (left > 1.0f) {
        Segment straight;
        straight.length = left;
        segs.push_back(straight);
      }
      // Starts at the same point and with the same heading as the line, so the train meets no kink
      // whichever route is on.
      TrackPath through(pieces[first].from, p.heading, segs);
      // Counts the line's pieces to be switched: at least three, then more for as long as the end
      // of the last one taken is less than kRoutesApart from the through route. Reaching 40 pieces
      // or the end of the line means that the routes did not part.
      std::size_t n = 0;
      while (first + n < pieces.size() && (n < 3 || through.DistanceTo(pieces[first + n - 1].to) < kRoutesApart) && n < 40) ++n;
      if (n >= 40 || first + n >= pieces.size()) Error(where + ": its routes do not part before the line ends");
      // Keeps four pieces free between two switches. When one owns pieces 10 to 19, the next may
      // begin at 24 but not at 23.
      for (const SwitchPlan& other : plans_)
        if (first < other.firstPiece + other.branchPieces + 4 && other.firstPiece < first + n + 4)
          Error(where + " overlaps another switch");
      plans_.push_back(SwitchPlan{first, n, at, through});
    }
  }

  // Asked by Track for each piece, so that a switched piece is written once, under its switch, and
  // not as a fixed rail as well.
  bool IsBranchPiece(std::size_t i) const {
    for (const SwitchPlan& sp : plans_)
      if (i >= sp.firstPiece && i < sp.firstPiece + sp.branchPieces) return true;
    return false;
  }

  // A rail piece the wheels follow: a box whose top face is the rail top, and its centre line.
  static Obj RailObject(const RailPieceShape& piece, const std::string& name) {
    // The collider is a straight box from end to end; a curve's true shape is kept in the points
    // below.
    const glm::vec3 chord = piece.to - piece.from;
    const float length = glm::length(chord);
    const float yaw = std::atan2(chord.x, chord.z);
    const glm::vec3 mid = 0.5f * (piece.from + piece.to);
    Json points = Json::array();
    for (const glm::vec3& q : piece.line) {
      const glm::vec3 d = q - mid;
      // Turns the offset from the middle back by the yaw, into the object's own frame. For a piece
      // along +x the yaw is 90 degrees, and an offset of (5, 0, 0) becomes (0, 0, 5), on the local
      // z axis.
      points.push_back(V3({d.x * std::cos(yaw) - d.z * std::sin(yaw), d.y, d.x * std::sin(yaw) + d.z * std::cos(yaw)}));
    }
    Obj r(name);
    r.At(mid).Yaw(glm::degrees(yaw)).Tag("Track");
    // Half a metre thick and centred 0.25 m down, which puts the top face at the rail top, y = 0.
    r.Add(BoxCollider({2.4f, 0.5f, length}, {0.0f, -0.25f, 0.0f}, false));
    // A straight piece's centre line is the collider's own axis; only curves spell it out.
    r.Add(piece.line.size() > 2 ? Json{{"type", "RailPiece"}, {"points", points}} : Json{{"type", "RailPiece"}});
    return r;
  }

  // Writes one object per plan, holding the arrow board, both sets of rails, the visible through
  // track and the two window volumes. Rails are split in two groups, Through and Branch, so that
  // the handler can exchange them as a whole.
  Obj Switches() const {
    Obj all("Switches");
    const auto& pieces = path_.pieces();
    for (std::size_t i = 0; i < plans_.size(); ++i) {
      // Plan i belongs to switch i because Build has returned by now if any switch failed.
      const SwitchPlan& sp = plans_[i];
      const Switch& sw = l_.switches[i];
      const std::string n = "Switch" + std::to_string(i + 1);
      const std::string base = P("Switches/" + n);
      Obj obj(n);
      obj.Add(Json{{"type", "TrackChangeHandler"}, {"_CurrentTrack", Ref(base + "/Through")}, {"_NewTrack", Ref(base + "/Branch")}});
      // Child 0 is the arrow board, which the level controller hides once the switch is thrown.
      const Placement bp = path_.At(sp.at - kArrowBoardBefore);
      Obj board("ArrowBoard");
      // Metres to the right of the centre line and above the rail top; the post below uses `up` to
      // reach the ground.
      const float lateral = 3.2f, up = 3.0f;
      // Its x axis along the line: the lit arrow stands out of the board towards the driver (-x),
      // and +z is the driver's left.
      board.At(bp.Offset(lateral, up)).Yaw(bp.heading - 90.0f).Layer(kPropLayer);
      board.Child(Visual("Face", {0.05f, 0.1f, 0.0f}, BoxMesh({0.05f, 1.3f, 1.3f}), Material({0.05f, 0.05f, 0.06f}), 0.0f, kPropLayer));
      board.Child(Visual("Post", {0.1f, -(up - kGroundY) * 0.5f, 0.0f},
                         Json{{"primitive", "Cylinder"}, {"radius", 0.06}, {"height", Round(up - kGroundY)}, {"segments", 8}},
                         Material({0.5f, 0.5f, 0.52f}), 0.0f, kPropLayer));
      // The same two materials are handed to the indicator further down, so an arrow that is
      // switched back looks as it did at the start.
      const Json unlit = Material({0.3f, 0.05f, 0.04f}, {0.08f, 0.01f, 0.01f});
      const Json lit = Material({0.15f, 0.95f, 0.3f}, {0.05f, 0.45f, 0.12f});
      struct Arrow {
        const char* name;
        glm::vec3 at;
        float tilt;
      } arrows[3] = {{"ArrowStraight", {0.0f, 0.2f, 0.0f}, 0.0f},
                     {"ArrowLeft", {0.0f, 0.04f, 0.2f}, 40.0f},
                     {"ArrowRight", {0.0f, 0.04f, -0.2f}, -40.0f}};
      // Filled in the order of the arrows above, which is also the order of WayValue: 0 straight,
      // 1 left, 2 right. Reordering the arrows would light the wrong one.
      Json indicators = Json::array();
      for (const Arrow& a : arrows) {
        // A positive tilt about x leans the bar's top towards +z, the driver's left, so ArrowLeft
        // has +40 and sits at z 0.2.
        board.Child(Obj(a.name).At(a.at).Rot({a.tilt, 0.0f, 0.0f}).Layer(kPropLayer).Shape(BoxMesh({0.06f, 0.62f, 0.14f}), unlit));
        indicators.push_back(Ref(base + "/ArrowBoard/" + a.name));
      }
      // Must stay the first child added to the switch; the groups and volumes follow after it.
      obj.Child(board);

      // The through route has rails of its own, cut from the planned path and not from the line.
      Obj through("Through");
      int k = 0;
      for (const RailPieceShape& piece : sp.through.pieces()) through.Child(RailObject(piece, "ThroughRail" + std::to_string(k++)));
      obj.Child(through);
      Obj branch("Branch");
      // These are the very pieces that Track leaves out, so together the two methods cover the
      // line once.
      for (std::size_t j = 0; j < sp.branchPieces; ++j) branch.Child(RailObject(pieces[sp.firstPiece + j], "BranchRail" + std::to_string(j)));
      obj.Child(branch);
      // Its ballast lies 2 cm lower, because it overlaps the line's near the switch and two faces
      // at one height would flicker. The branch needs no visible track here, as Track draws the
      // whole line.
      Obj visible("ThroughTrack");
      VisibleTrack(sp.through, visible, "ThroughMesh", 0.02f);
      obj.Child(visible);
      // Three metres short of the route's end, so there is still track under the buffer stop.
      const Placement end = sp.through.At(sp.through.length() - 3.0f);
      obj.Child(BufferStopAt("ThroughBuffer", end));

      // The window: opened for the accepted swipe, closed just short of the switch. The arrow
      // board's indicator sits on the opening volume.
      Obj open("WindowOpen");
      const Placement op = path_.At(sp.at - kSwitchWindowOpen);
      // Here the object itself is raised by 2 m and the collider stays centred on it, which fills
      // the same space, y 0 to 4, as a Volume does.
      open.At(op.position + glm::vec3(0.0f, 2.0f, 0.0f)).Yaw(op.heading);
      open.Add(BoxCollider({kVolumeWidth, kVolumeHeight, 3.0f}, glm::vec3(0.0f), true));
      Json record = TriggerRecord(kDirectionChangeEnable);
      // Holds the way the arrow shows, not the swipe. For "switch straight ... swipe right" the
      // record gets mDirection 0 and mFakeDirection 2.
      record["mDirection"] = WayValue(sw.branch);
      if (sw.fake) {
        record["mb_IsFakeDirectionAvalaiable"] = true;
        record["mFakeDirection"] = WayValue(sw.swipe);
      }
      open.Add(record);
      // One material per arrow, so the lists must stay as long as the indicator list.
      Json reds = Json::array({unlit, unlit, unlit}), greens = Json::array({lit, lit, lit});
      open.Add(Json{{"type", "TrackChangerIndicator"},
                    {"_PathIndicator", indicators},
                    {"_RedMaterial", reds},
                    {"_GreenMaterial", greens},
                    {"_color1", Rgba({0.15f, 0.95f, 0.3f, 1.0f})},
                    {"_color2", Rgba({0.02f, 0.2f, 0.05f, 1.0f})}});
      obj.Child(open);
      // Its record is component 1, after the collider, which is how the direction is added below;
      // Volume's order of adding must not change.
      Obj close = Volume("WindowClose", path_.At(sp.at - kSwitchWindowClose), 3.0f, kDirectionChangeDisable);
      // Backing through the switch opens the window again, for the same swipe.
      close.json()["components"][1]["mDirection"] = WayValue(sw.swipe);
      obj.Child(close);
      all.Child(obj);
    }
    return all;
  }

  // --- signals ------------------------------------------------------------------------------------
  Obj Signals() const {
    Obj all("Signals");
    for (std::size_t i = 0; i < l_.signals.size(); ++i) {
      const Signal& sig = l_.signals[i];
      const std::string n = "Signal" + std::to_string(i + 1);
      const std::string base = P("Signals/" + n);
      const Placement p = path_.At(sig.at);
      // A semaphore on the right of the line: the frame's x axis runs along the line, so the arm
      // turns about it (x 0 level: stop; x 90 hanging down: clear), facing the driver.
      Obj post(n);
      post.At(p.Offset(3.3f, kGroundY)).Yaw(p.heading - 90.0f).Layer(kPropLayer);
      // Arm and lamps are placed down from this height: the arm at 5.5 m, the red lamp at 4.7 m
      // and the green one at 4.25 m.
      const float top = 6.0f;
      post.Child(Visual("Mast", {0.0f, top * 0.5f, 0.0f}, Json{{"primitive", "Cylinder"}, {"radius", 0.1}, {"height", top}, {"segments", 8}},
                        Material({0.35f, 0.36f, 0.38f}), 0.0f, kPropLayer));
      post.Child(Visual("Cap", {0.0f, top + 0.05f, 0.0f}, Json{{"primitive", "Sphere"}, {"radius", 0.14}, {"segments", 8}, {"rings", 6}},
                        Material({0.35f, 0.36f, 0.38f}), 0.0f, kPropLayer));
      Obj arm("Arm");
      // Starts at 90 degrees, hanging down for clear; the controller's reference is to this
      // object, so its origin is the pivot.
      arm.At({-0.15f, top - 0.5f, 0.0f}).Rot({90.0f, 0.0f, 0.0f}).Layer(kPropLayer);
      // Begins 0.1 m from the pivot and ends at 1.6 m. The frame's +z is the driver's left, so the
      // level arm points towards the line.
      arm.Child(Visual("Blade", {0.0f, 0.0f, 0.85f}, BoxMesh({0.05f, 0.28f, 1.5f}), Material({0.75f, 0.06f, 0.05f}, {0.12f, 0.0f, 0.0f}), 0.0f,
                       kPropLayer));
      // Lies 3 cm nearer to the driver than the blade, so that it is not hidden inside it.
      arm.Child(Visual("Band", {-0.03f, 0.0f, 1.25f}, BoxMesh({0.02f, 0.3f, 0.2f}), Material({0.9f, 0.9f, 0.9f}, {0.15f, 0.15f, 0.15f}), 0.0f,
                       kPropLayer));
      post.Child(arm);
      // The lamps: red while the arm is level, green for a while once it drops.
      struct Lamp {
        const char* name;
        glm::vec3 colour;
        float y;
      } lamps[2] = {{"RedLamp", {1.0f, 0.1f, 0.06f}, top - 1.3f}, {"GreenLamp", {0.2f, 1.0f, 0.35f}, top - 1.75f}};
      for (const Lamp& l : lamps) {
        Obj lamp(l.name);
        lamp.At({-0.16f, l.y, 0.0f}).Layer(kPropLayer);
        lamp.Shape(Json{{"primitive", "Sphere"}, {"radius", 0.13}, {"segments", 10}, {"rings", 8}},
                   Json{{"color", V3(l.colour)}, {"shading", "Unlit"}});
        // The light hangs 0.6 m in front of the lamp, on the driver's side, outside the sphere.
        lamp.Child(Obj("Glow").At({-0.6f, 0.0f, 0.0f}).Add(Json{{"type", "Light"}, {"color", Rgba({l.colour.x, l.colour.y, l.colour.z, 1.0f})},
                                                                  {"intensity", 2.0}, {"range", 14.0}}));
        post.Child(lamp);
      }
      all.Child(post);
      // The volume at the signal reports a red one passed; the signal switches it off when it
      // turns green.
      all.Child(Volume(n + "Exit", p, 3.0f, kTrainSignalAlertExit));
      // For a signal at 1200 m this volume is at 1050 m; Build has made sure that it lies past the
      // train's start.
      Obj approach = Volume(n + "Approach", path_.At(sig.at - kSignalApproach), 3.0f, kTrainSignalAlert);
      // The lamp list goes red first, then green. The target time is the layout's red time in
      // seconds, and the exit volume is handed over so that the signal can switch it off.
      approach.Add(Json{{"type", "TrainSignalController"},
                        {"mg_signalIndicator", Ref(base + "/Arm")},
                        {"mCurrentSignal", 1},
                        {"mf_TargetTime", Round(sig.red)},
                        {"SignalEffect", Json::array({Ref(base + "/RedLamp"), Ref(base + "/GreenLamp")})},
                        {"_trainAlertExitCollider", Ref(base + "Exit")}});
      all.Child(approach);
    }
    return all;
  }

  // --- AI trains ----------------------------------------------------------------------------------
  // The other line: straight across ours at the crossing, from the side its train waits on.
  TrackPath AILine(const AITrain& t) const {
    // For a train from the left the line starts 170 m to the left and heads 90 degrees clockwise
    // of ours, towards the right; from the right both are mirrored. Either way the crossing lies
    // 170 m along it.
    const Placement p = path_.At(t.at);
    const float sign = t.from == Side::Left ? -1.0f : 1.0f;
    const glm::vec3 start = p.Offset(sign * kAITrackHalf);
    Segment across;
    across.length = 2.0f * kAITrackHalf;
    return TrackPath(start, p.heading - sign * 90.0f, std::vector<Segment>{across});
  }

  // For each AI train writes the other line's visible track, the train waiting on it, two way
  // points and the volume on our own line that starts it.
  Obj AITrains() const {
    Obj all("AITrains");
    for (std::size_t i = 0; i < l_.aiTrains.size(); ++i) {
      const AITrain& t = l_.aiTrains[i];
      const std::string n = "AITrain" + std::to_string(i + 1);
      const std::string base = P("AITrains/" + n);
      // Built again from the same numbers as the copy in otherLines_, so the track drawn is the
      // one that the scenery keeps clear of.
      const TrackPath line = AILine(t);
      Obj group(n);
      Obj track(n + "Track");
      VisibleTrack(line, track, "Mesh", 0.03f);
      group.Child(track);
      // 50 m from the start of the other line, which leaves room for the 44 m train standing
      // centred there.
      const Placement wait = line.At(kAITrackHalf - kAITrainWaits);
      Obj train("Train");
      // Dangerous to a driver who runs the signal: a crash, like any obstacle.
      train.At(wait.position).Yaw(wait.heading).Tag("Obstacle").Layer(kPropLayer);
      // Covers the three vehicles, which reach from -21.3 to 21.3 m, with a little to spare at
      // each end.
      train.Add(BoxCollider({3.0f, 3.8f, 44.0f}, {0.0f, 2.1f, 0.0f}, false));
      train.Add(Json{{"type", "AIWayPointMovement"},
                     {"mb_IsOrientToPath", true},
                     {"_WayPoints", Json::array({Ref(base + "/Crossing"), Ref(base + "/End")})},
                     {"mf_Speed", kAITrainSpeed},
                     {"_fWayPointRadius", 1.0}});
      const Json paint = Material({0.15f, 0.35f, 0.2f}, glm::vec3(0.0f), 0.3f);
      const Json roof = Material({0.2f, 0.2f, 0.22f});
      const Json windows = Json{{"color", V3({1.0f, 0.85f, 0.55f})}, {"shading", "Unlit"}};
      for (int c = 0; c < 3; ++c) {
        // Centres at 14.5, 0 and -14.5 m; with bodies of 13.6 m that leaves gaps of 0.9 m. The
        // locomotive is in front, at +z.
        const float z = 14.5f - 14.5f * static_cast<float>(c);
        const std::string v = c == 0 ? "Locomotive" : "Coach" + std::to_string(c);
        train.Child(Visual(v, {0.0f, 2.0f, z}, BoxMesh({2.9f, 3.0f, 13.6f}), paint, 0.0f, kPropLayer));
        train.Child(Visual(v + "Roof", {0.0f, 3.6f, z}, BoxMesh({2.6f, 0.25f, 13.2f}), roof, 0.0f, kPropLayer));
        for (float x : {-1.46f, 1.46f})
          train.Child(Visual(v + (x < 0 ? "WindowsL" : "WindowsR"), {x, 2.5f, z}, BoxMesh({0.02f, 0.7f, 11.0f}), windows, 0.0f, kPropLayer));
      }
      // Two centimetres beyond the locomotive's front face at 21.3 m, so that it shows.
      train.Child(Visual("Headlight", {0.0f, 1.4f, 21.32f}, BoxMesh({0.8f, 0.3f, 0.02f}), Json{{"color", V3({1.0f, 0.95f, 0.8f})}, {"shading", "Unlit"}},
                         0.0f, kPropLayer));
      train.Child(Obj("Beam").At({0.0f, 1.6f, 22.0f}).Add(Json{{"type", "Light"}, {"color", Rgba({1.0f, 0.92f, 0.75f, 1.0f})}, {"intensity", 2.5}, {"range", 30.0}}));
      group.Child(train);
      // The way points are siblings of the train, not its children, because as children they would
      // move along with it and not be reached.
      group.Child(Obj("Crossing").At(line.At(kAITrackHalf).position));
      // At 320 m of the other line's 340 m, so the train stays on its visible track; from the
      // waiting place it runs 270 m.
      group.Child(Obj("End").At(line.At(kAITrackHalf + kAITrainWaits + 30.0f).position));
      Obj start = Volume(n + "Start", path_.At(t.start), 3.0f, kAITrainStart);
      start.Add(Json{{"type", "TrainAIEnableOnTrigger"}, {"_TrainAIScript", Ref(base + "/Train")}});
      group.Child(start);
      all.Child(group);
    }
    return all;
  }

  // Adds the opening camera points Pos1 to Pos3 around the standing train, and the point for the
  // static camera when the layout has one.
  void OpeningViews(Obj& root) const {
    const Placement t = path_.At(l_.trainAt);
    const glm::vec3 train = t.position + glm::vec3(0.0f, 2.0f, 0.0f);
    struct View {
      float along, lateral, up;
      glm::vec3 look;
    };
    // Each view is a distance along the line from the train, an offset to the right, a height and
    // a point to look at: first from the front left and high up, then close by on the right, then
    // from 40 m behind, looking past the train.
    const View views[3] = {
        {45.0f, -16.0f, 9.0f, path_.At(l_.trainAt - 10.0f).position + glm::vec3(0.0f, 1.5f, 0.0f)},
        {9.0f, 6.5f, 2.4f, path_.At(l_.trainAt - 2.0f).position + glm::vec3(0.0f, 2.2f, 0.0f)},
        {-40.0f, 7.0f, 6.0f, train + t.forward() * 12.0f},
    };
    for (int i = 0; i < 3; ++i) {
      const glm::vec3 p = path_.At(l_.trainAt + views[i].along).Offset(views[i].lateral, views[i].up);
      root.Child(Obj("Pos" + std::to_string(i + 1)).At(p).Rot(LookEuler(p, views[i].look)));
    }
    // Only the layout's first camera is used. Triggers writes its volumes for the same one and
    // refers to this object by the name BridgeView_1.
    if (!l_.cameras.empty()) {
      const CameraSpot& c = l_.cameras.front();
      const glm::vec3 p = path_.At(c.at).Offset(SideSign(c.side) * c.offset, c.height);
      // Looks at a point 20 m before the spot, so the camera faces the train as it comes.
      root.Child(Obj("BridgeView_1").At(p).Rot(LookEuler(p, path_.At(c.at - 20.0f).position + glm::vec3(0, 1.5f, 0))));
    }
  }

  Obj Track() const {
    Obj track("Track");
    Obj rails("Rails");
    int n = 0;
    const auto& pieces = path_.pieces();
    // The number counts on over skipped pieces too, because `continue` still runs the loop's step.
    // With pieces 10 to 19 in a switch, Rail9 is followed by Rail20, and a name keeps telling
    // which piece it is.
    for (std::size_t i = 0; i < pieces.size(); ++i, ++n) {
      // The pieces just past a switch belong to it (its branch).
      if (IsBranchPiece(i)) continue;
      rails.Child(RailObject(pieces[i], "Rail" + std::to_string(n)));
    }
    track.Child(rails);
    // Draws the full line, branch stretches included, since the rail objects above carry only
    // colliders and no mesh.
    VisibleTrack(path_, track, "TrackMesh", 0.0f);
    return track;
  }

  // Rails, ballast and sleepers along a line, in 60 m pieces; `lowered` sinks the ballast where
  // it lies over another line's.
  void VisibleTrack(const TrackPath& path, Obj& track, const std::string& prefix, float lowered) const {
    // Visible track in 60 m pieces, so what is behind the camera is culled piece by piece.
    const Json steel = Material({0.42f, 0.43f, 0.47f}, glm::vec3(0.0f), 0.7f);
    // Duller than the steel, with hardly any highlight.
    const Json ballast = Material({0.2f, 0.19f, 0.18f}, glm::vec3(0.0f), 0.02f);
    // A trapezoid, 4.6 m wide at the foot and 3.1 m at the top. Only the ballast is lowered; rails
    // keep their height, because the wheels run at y = 0.
    Json ballastProfile = Json::array({V2({-2.3f, -0.56f - lowered}), V2({2.3f, -0.56f - lowered}), V2({1.55f, -0.2f - lowered}), V2({-1.55f, -0.2f - lowered})});
    const float chunk = 60.0f;
    int k = 0;
    // The small allowance stops rounding from adding a sliver at the end. A 200 m line gives
    // pieces at 0, 60, 120 and 180, the last one 20 m long.
    for (float from = 0.0f; from < path.length() - 0.01f; from += chunk, ++k) {
      const float to = std::min(path.length(), from + chunk);
      Obj piece(prefix + std::to_string(k));
      piece.Layer(kTrackLayer);
      for (float side : {-1.0f, 1.0f}) {
        Json line = Json::array();
        // Steps of at most 5 m: 12 for a full piece, 4 for the 20 m one. The loop below includes
        // both ends, so rails of neighbouring pieces meet.
        const int steps = std::max(1, static_cast<int>(std::ceil((to - from) / 5.0f)));
        for (int i = 0; i <= steps; ++i)
          line.push_back(V3(path.At(from + (to - from) * static_cast<float>(i) / static_cast<float>(steps))
                                .Offset(side * kGauge * 0.5f, -kRailHeight)));
        piece.Child(Obj(side < 0.0f ? "RailLeft" : "RailRight")
                        .Layer(kTrackLayer)
                        .Shape(Json{{"primitive", "Extrude"}, {"profile", "rail"}, {"path", line}}, steel));
      }
      Json line = Json::array();
      for (const glm::vec3& p : path.Points(from, to, 5.0f)) line.push_back(V3(p));
      piece.Child(Obj("Ballast").Layer(kTrackLayer).Shape(
          Json{{"primitive", "Extrude"}, {"profile", ballastProfile}, {"path", line}, {"closed", true}}, ballast));
      Obj sleepers("Sleepers");
      int s = 0;
      // Starts at the first multiple of the spacing in this piece, so the rhythm runs on over the
      // joints: with 0.7 m, the piece from 60 m starts at 60.2. The end is excluded and so belongs
      // to the next piece. The spacing has to be above zero, or the loop would not end.
      for (float d = std::ceil(from / opt_.sleeperSpacing) * opt_.sleeperSpacing; d < to; d += opt_.sleeperSpacing) {
        const Placement p = path.At(d);
        // Numbering starts again at S0 in each piece; the names are unique within their own group.
        std::string name = std::to_string(s++);
        name.insert(0, 1, 'S');
        Json sleeper{{"prefab", "Sleeper"}, {"name", name}, {"position", V3(p.position)}};
        sleeper["rotation"] = V3({0.0f, p.heading, 0.0f});
        sleepers.Child(sleeper);
      }
      piece.Child(sleepers);
      track.Child(piece);
    }
  }

  // Writes the board, its trigger and its face as one object, standing 3.2 m to the right of the
  // line.
  Obj SpeedBoard(const SpeedBoard& b, int index) const {
    const Placement p = path_.At(b.at);
    const float lateral = 3.2f, up = 2.6f;
    Obj board("SpeedBoard" + std::to_string(index));
    board.At(p.Offset(lateral, up)).Yaw(p.heading).Layer(kPropLayer);
    // The record and the volume are on the board itself (the face changes with the record's
    // limit); the volume is moved over the track.
    board.Add(BoxCollider({kVolumeWidth, kVolumeHeight, 2.0f}, {-lateral, kVolumeHeight * 0.5f - up, 0.0f}, true));
    board.Add(TriggerRecord(kSpeedLimiter, b.limit));
    // One face for each limit, in the order of BoardLimits, followed by the one shown at the
    // start. The renderer below gets that same material.
    Json faces = Json::array();
    for (int limit : BoardLimits()) faces.push_back(BoardMaterial(limit));
    board.Add(Json{{"type", "TriggerTextureChanges"}, {"_textueres", faces}, {"_tex", BoardMaterial(b.limit)}});
    board.Add(Json{{"type", "MeshFilter"}, {"mesh", BoxMesh({0.9f, 0.9f, 0.06f})}});
    board.Add(Json{{"type", "MeshRenderer"}, {"sharedMaterial", BoardMaterial(b.limit)}});
    // The board's front is at z -0.03, so the digits, 2 cm thick and centred at -0.04, stand out
    // of it towards the driver.
    Digits(board, b.limit, -0.04f);
    // From the board's centre down to the ground: 2.6 + 0.56 = 3.16 m long and centred 1.58 m
    // below. It stands slightly behind the face.
    board.Child(Visual("Post", {0.0f, -(up - kGroundY) * 0.5f, 0.05f},
                       Json{{"primitive", "Cylinder"}, {"radius", 0.05}, {"height", Round(up - kGroundY)}, {"segments", 8}},
                       Material({0.5f, 0.5f, 0.52f}), 0.0f, kPropLayer));
    return board;
  }

  // Gathers the volumes that have no object of their own elsewhere: speed boards, the
  // announcements of the platform side and the static camera.
  Obj Triggers() const {
    Obj triggers("Triggers");
    for (std::size_t i = 0; i < l_.speedBoards.size(); ++i) triggers.Child(SpeedBoard(l_.speedBoards[i], static_cast<int>(i + 1)));
    // The platform side is announced before each station, after the previous one.
    float previous = l_.trainAt + 15.0f;
    for (std::size_t i = 0; i < l_.stations.size(); ++i) {
      const Station& s = l_.stations[i];
      // Normally 110 m before the stop. When stations are close, the later place wins: after a
      // station at 700 m, one at 800 m is announced at 743 m and not at 690, past the first one's
      // blocker. That works because the stations are sorted.
      const float at = std::max(previous, s.at - 110.0f);
      triggers.Child(Volume("StationSide" + std::to_string(i + 1), path_.At(at), 3.0f,
                            s.side == Side::Left ? kLeftStation : kRightStation));
      previous = s.at + kBlockerAhead + 5.0f;
    }
    // The extra condition stops after the first camera, the only one for which OpeningViews writes
    // a point.
    for (std::size_t i = 0; i < l_.cameras.size() && i < 1; ++i) {
      const CameraSpot& c = l_.cameras[i];
      // The static view lasts from 70 m before the spot to 30 m past it.
      Obj entry = Volume("StaticCameraEntry", path_.At(c.at - 70.0f), 3.0f, kStaticCameraEntry);
      entry.Add(Json{{"type", "TrainStaticCamera"}, {"_staticCameraTransform", Ref(P("BridgeView_1"))}});
      triggers.Child(entry);
      triggers.Child(Volume("StaticCameraExit", path_.At(c.at + 30.0f), 3.0f, kStaticCameraExit));
    }
    return triggers;
  }

  // Used both for the passengers written at each station and for the controller's references to
  // them, so the two stay in step.
  static constexpr int kPassengers = 6;

  // Writes what stands at a station: platform, house, canopy, lamps and passengers. The stop zone
  // and the blocker are made by Stations, beside this object.
  Obj StationObject(const Station& s, int index) const {
    const std::string n = "Station" + std::to_string(index);
    const float side = SideSign(s.side);
    // Platform and edge line use the chord's middle and heading, as they are boxes 70 m long; the
    // smaller things are placed from the line itself.
    const Placement mid = Middle(path_, s.at - kPlatformBack, s.at + kPlatformAhead);
    const float length = kPlatformBack + kPlatformAhead;
    Obj station(n);
    const float centre = kPlatformEdge + kPlatformWidth * 0.5f;
    // 1.51 m, from the ground to the platform top. The block is centred at -0.56 + 0.755, which
    // brings its upper face to 0.95.
    const float height = kPlatformTop - kGroundY;
    station.Child(Visual("Platform", mid.Offset(side * centre, kGroundY + height * 0.5f), BoxMesh({kPlatformWidth, height, length}),
                         Material({0.46f, 0.45f, 0.44f}), mid.heading, kBuildingLayer));
    // Its centre is half its thickness above the platform, so it lies on top instead of sharing a
    // face with it.
    station.Child(Visual("EdgeLine", mid.Offset(side * (kPlatformEdge + 0.2f), kPlatformTop + 0.005f), BoxMesh({0.25f, 0.01f, length}),
                         Material({0.9f, 0.75f, 0.1f}, {0.25f, 0.2f, 0.02f}), mid.heading, kBuildingLayer));
    // The station house behind the platform, its windows lit.
    const Placement house = path_.At(s.at - 15.0f);
    // The front, local -z, has to face the line, so a house on the right is turned by +90 and one
    // on the left by -90. Its centre is 10.25 m out; with a depth of 7 m the front is a metre
    // behind the platform's back edge.
    station.Child(House("StationHouse", house.Offset(side * (kPlatformEdge + kPlatformWidth + 4.5f), kGroundY), house.heading + (side > 0 ? 90.0f : -90.0f),
                        {14.0f, 5.0f, 7.0f}, {0.62f, 0.5f, 0.38f}, {0.3f, 0.12f, 0.1f}, 5));
    // A canopy over the middle of the platform.
    const Placement canopy = path_.At(s.at - 15.0f);
    station.Child(Visual("Canopy", canopy.Offset(side * centre, kPlatformTop + 3.2f), BoxMesh({kPlatformWidth + 0.6f, 0.15f, 22.0f}),
                         Material({0.25f, 0.28f, 0.3f}), canopy.heading, kBuildingLayer));
    for (int i = 0; i < 4; ++i) {
      // Posts at 24, 18, 12 and 6 m before the stop, evenly about the canopy's middle at 15 m. At
      // 3.2 m high, centred 1.6 m up, they reach from the platform to the canopy.
      const Placement post = path_.At(s.at - 24.0f + 6.0f * static_cast<float>(i));
      station.Child(Visual("CanopyPost" + std::to_string(i), post.Offset(side * (centre + 1.2f), kPlatformTop + 1.6f),
                           Json{{"primitive", "Cylinder"}, {"radius", 0.1}, {"height", 3.2}, {"segments", 8}},
                           Material({0.25f, 0.28f, 0.3f}), post.heading, kBuildingLayer));
    }
    Obj lamps("Lamps");
    for (int i = 0; i < 4; ++i) {
      // Lamps at -44, -25, -6 and +13 m from the stop mark, within the platform's -50 to +20.
      const Placement p = path_.At(s.at - kPlatformBack + 6.0f + 19.0f * static_cast<float>(i));
      lamps.Child(Lamp("Lamp" + std::to_string(i + 1), p.Offset(side * (kPlatformEdge + kPlatformWidth - 0.5f), kPlatformTop), p.heading));
    }
    station.Child(lamps);
    // Passengers wait along the platform where the cars will stand.
    Obj people("Passengers");
    // A generator of its own, seeded with 302 for the second station of level 3, so the passengers
    // stay the same when scenery is added or left out.
    Random r(static_cast<std::uint32_t>(l_.level * 100 + index));
    for (int k = 1; k <= kPassengers; ++k) {
      // One passenger every 6 m from 36 m to 6 m before the stop, each shifted by up to 1.5 m, so
      // two can't end up in the same place.
      const Placement p = path_.At(s.at - 36.0f + 6.0f * static_cast<float>(k - 1) + r.Range(-1.5f, 1.5f));
      const glm::vec3 at = p.Offset(side * r.Range(kPlatformEdge + 1.6f, kPlatformEdge + 3.2f), kPlatformTop);
      // Faces the track, give or take 40 degrees: on the right platform that is 90 degrees to the
      // left of the line's heading.
      Json person{{"prefab", "Passenger"}, {"name", "Passenger" + std::to_string(k)}, {"position", V3(at)},
                  {"rotation", V3({0.0f, p.heading + (side > 0 ? -90.0f : 90.0f) + r.Range(-40.0f, 40.0f), 0.0f})}};
      static const glm::vec3 kCoats[] = {{0.55f, 0.12f, 0.12f}, {0.15f, 0.25f, 0.5f}, {0.2f, 0.4f, 0.22f},
                                         {0.5f, 0.4f, 0.15f},   {0.35f, 0.2f, 0.4f},  {0.6f, 0.6f, 0.62f}};
      // The key names the Body child of the Passenger prefab and its renderer, so it has to follow
      // any renaming there. The 6 is the number of coats above.
      person["overrides"] = Json{{"Body/MeshRenderer", Json{{"sharedMaterial", Material(kCoats[r.Pick(6)])}}}};
      people.Child(person);
    }
    station.Child(people);
    return station;
  }

  // Writes three siblings per station: the station itself, its zone and its blocker. The zone
  // holds nothing but the stop trigger and its marker, so it can go without taking the platform
  // with it.
  Obj Stations() const {
    Obj stations("Stations");
    for (std::size_t i = 0; i < l_.stations.size(); ++i) {
      const Station& s = l_.stations[i];
      const int index = static_cast<int>(i + 1);
      const std::string n = "Station" + std::to_string(index);
      stations.Child(StationObject(s, index));
      // The stop zone's parent goes when the train has left the station.
      Obj zone(n + "Zone");
      const Placement p = path_.At(s.at);
      Obj stop("StopTrigger");
      stop.At(p.position).Yaw(p.heading);
      stop.Add(BoxCollider({kVolumeWidth, kVolumeHeight, kStopZoneLength}, {0.0f, kVolumeHeight * 0.5f, 0.0f}, true));
      stop.Add(TriggerRecord(kStationStop));
      zone.Child(stop);
      Obj marker("StopMarker");
      // The strip is as long as the stop zone and lies along the platform's edge, 2 cm above its
      // top, which shows the driver the very stretch that counts.
      marker.At(p.Offset(SideSign(s.side) * (kPlatformEdge - 0.05f), kPlatformTop + 0.02f)).Yaw(p.heading).Layer(kPropLayer);
      marker.Shape(BoxMesh({0.3f, 0.03f, kStopZoneLength}), Material({0.1f, 0.8f, 0.3f}, {0.05f, 0.6f, 0.2f}));
      marker.Add(Json{{"type", "StationPointAnimation"}, {"_ToColor", Rgba({1.0f, 0.95f, 0.3f, 1.0f})}, {"_Time", 0.8}});
      zone.Child(marker);
      stations.Child(zone);
      // The name has to be the one that ManagerObject refers to.
      stations.Child(Blocker(n + "Blocker", s.at + kBlockerAhead));
    }
    return stations;
  }

  // A barrier across the line. Its collider is solid, not a trigger, and the tag marks it as
  // something to crash into.
  Obj Blocker(const std::string& name, float at) const {
    const Placement p = path_.At(at);
    Obj b(name);
    b.At(p.position).Yaw(p.heading).Tag("Obstacle");
    b.Add(BoxCollider({3.0f, 1.6f, 0.6f}, {0.0f, 0.8f, 0.0f}, false));
    const Json red = Material({0.8f, 0.08f, 0.06f}, {0.25f, 0.02f, 0.02f});
    const Json white = Material({0.9f, 0.9f, 0.9f}, {0.2f, 0.2f, 0.2f});
    // Five stripes of 0.6 m, centred from -1.2 to 1.2, join into a bar 3 m wide, as wide as the
    // collider; even ones are red, so both ends are.
    for (int i = 0; i < 5; ++i)
      b.Child(Visual("Stripe" + std::to_string(i), {-1.2f + 0.6f * static_cast<float>(i), 1.1f, 0.0f}, BoxMesh({0.6f, 0.4f, 0.12f}),
                     i % 2 ? white : red, 0.0f, kPropLayer));
    for (float x : {-1.3f, 1.3f})
      b.Child(Visual(x < 0 ? "LegLeft" : "LegRight", {x, 0.55f, 0.0f}, BoxMesh({0.12f, 1.1f, 0.12f}), white, 0.0f, kPropLayer));
    // Set on the -z face, which is the side the train comes from.
    b.Child(Visual("Lamp", {0.0f, 1.45f, -0.08f}, Json{{"primitive", "Sphere"}, {"radius", 0.12}, {"segments", 10}, {"rings", 6}},
                   Json{{"color", V3({1.0f, 0.15f, 0.1f})}, {"shading", "Unlit"}}, 0.0f, kPropLayer));
    return b;
  }

  Obj BufferStop(const std::string& name, float at) const { return BufferStopAt(name, path_.At(at)); }

  // Takes a placement rather than a distance, because a switch's through route ends on a path of
  // its own; BufferStop serves the main line.
  static Obj BufferStopAt(const std::string& name, const Placement& p) {
    Obj b(name);
    b.At(p.position).Yaw(p.heading).Tag("Obstacle");
    b.Add(BoxCollider({2.8f, 1.4f, 1.0f}, {0.0f, 0.9f, 0.0f}, false));
    const Json frame = Material({0.55f, 0.1f, 0.08f});
    b.Child(Visual("Beam", {0.0f, 1.0f, 0.0f}, BoxMesh({2.8f, 0.35f, 0.3f}), Material({0.85f, 0.75f, 0.1f}, {0.15f, 0.12f, 0.0f}), 0.0f, kPropLayer));
    for (float x : {-0.75f, 0.75f}) {
      b.Child(Visual(x < 0 ? "PostLeft" : "PostRight", {x, 0.5f, 0.3f}, BoxMesh({0.25f, 1.0f, 0.25f}), frame, 0.0f, kPropLayer));
      b.Child(Visual(x < 0 ? "StrutLeft" : "StrutRight", {x, 0.45f, 0.9f}, BoxMesh({0.2f, 0.2f, 1.6f}), frame, 0.0f, kPropLayer)
                  .Rot({30.0f, 0.0f, 0.0f}));
    }
    b.Child(Visual("Lamp", {0.0f, 1.35f, 0.0f}, Json{{"primitive", "Sphere"}, {"radius", 0.14}, {"segments", 10}, {"rings", 6}},
                   Json{{"color", V3({1.0f, 0.1f, 0.08f})}, {"shading", "Unlit"}}, 0.0f, kPropLayer));
    return b;
  }

  // For each crossing writes the road with its gates, signs and cars, then the volumes on the line
  // that set them going. From far to near the train meets the cars' start at 200 m, the horn zone
  // at 140 m and the gate trigger at 70 m.
  Obj Crossings() const {
    Obj crossings("Crossings");
    for (std::size_t i = 0; i < l_.crossings.size(); ++i) {
      const int index = static_cast<int>(i + 1);
      const float at = l_.crossings[i].at;
      const Placement p = path_.At(at);
      const std::string n = "Crossing" + std::to_string(index);
      Obj c(n);
      const float across = p.heading + 90.0f;
      // The box's x axis lies across the line, so the road is 120 m long and 7 m wide. Its surface
      // is at -0.17, just under the rail tops.
      c.Child(Visual("Road", p.Offset(0.0f, -0.17f - 0.1f), BoxMesh({120.0f, 0.2f, 7.0f}), Material({0.11f, 0.11f, 0.12f}, glm::vec3(0.0f), 0.05f),
                     p.heading, kPropLayer));
      // Dashes every 10 m to both sides; k = 0 is left out because the rails are there.
      for (int k = -5; k <= 5; ++k)
        if (k != 0)
          c.Child(Visual("Mark" + std::to_string(k + 5), p.Offset(static_cast<float>(k) * 10.0f, -0.065f), BoxMesh({3.0f, 0.01f, 0.15f}),
                         Material({0.8f, 0.8f, 0.75f}, {0.1f, 0.1f, 0.1f}), p.heading, kPropLayer));
      // Narrower than the 1.5 m gauge, so it fits between the rails, and it ends 5 mm below their
      // tops.
      c.Child(Visual("Planks", p.Offset(0.0f, -0.03f), BoxMesh({1.3f, 0.05f, 7.0f}), Material({0.3f, 0.22f, 0.14f}), p.heading, kPropLayer));
      // Gates: a pivot beside the road on each side of the line; the boom waits raised (x -80)
      // and is lowered to x 0 when the train reaches the gate trigger.
      std::vector<std::string> pivots;
      Json carRefs = Json::array();
      for (float side : {-1.0f, 1.0f}) {
        const std::string g = side < 0 ? "GateLeft" : "GateRight";
        // The left gate stands 4.2 m before the road's middle and the right one 4.2 m past it,
        // both outside the road's half width of 3.5 m.
        const glm::vec3 base = p.Offset(side * 4.5f) + p.forward() * (side * 4.2f);
        Obj gate(g);
        gate.At(base);
        gate.Child(Visual("Post", {0.0f, 0.5f, 0.0f}, BoxMesh({0.3f, 1.1f, 0.3f}), Material({0.85f, 0.85f, 0.85f}), 0.0f, kPropLayer));
        Obj pivot("Pivot");
        // Lowered, each boom spans the road's width beside the line, pointing past the other gate.
        pivot.At({0.0f, 1.0f, 0.0f}).Rot({-80.0f, p.heading + (side < 0 ? 0.0f : 180.0f), 0.0f});
        for (int k = 0; k < 6; ++k)
          pivot.Child(Visual("Boom" + std::to_string(k), {0.0f, 0.0f, 0.6f + 1.15f * static_cast<float>(k)}, BoxMesh({0.12f, 0.12f, 1.15f}),
                             k % 2 ? Material({0.9f, 0.9f, 0.9f}, {0.2f, 0.2f, 0.2f}) : Material({0.8f, 0.05f, 0.05f}, {0.3f, 0.02f, 0.02f}),
                             0.0f, kPropLayer));
        gate.Child(pivot);
        gate.Child(CrossSign("Sign", {0.0f, 0.0f, 0.0f}, across));
        c.Child(gate);
        // Collected for the gate trigger after the loop; the path must follow the names given to
        // the crossing, the gate and the pivot.
        pivots.push_back(P("Crossings/" + n + "/" + g + "/Pivot"));
        // Road traffic, started as the train nears: the car from the left hurries over the line
        // before the gates close (a driver running too fast can still catch it there, so it is
        // an obstacle); the one from the right pulls up at its gate and never reaches the rails.
        const std::string carName = std::string("Car") + (side < 0 ? "Left" : "Right");
        // Cars from the left use the near half of the road and cars from the right the far half,
        // so they don't meet head on.
        const glm::vec3 lane = p.forward() * (side * 1.8f);
        const glm::vec3 from = p.Offset(side * (side < 0 ? 48.0f : 75.0f)) + lane;
        // Turned across the line, towards it. The second car's colour index is one higher, so the
        // pair at a crossing differs in paint.
        Obj car = Car(carName, from, p.heading + (side < 0 ? 90.0f : -90.0f), index + (side < 0 ? 0 : 1));
        if (side < 0) car.Tag("Obstacle").Add(BoxCollider({1.8f, 1.4f, 4.2f}, {0.0f, 0.4f, 0.0f}, false));
        const std::string route = carName + "Route";
        // The follower gets a single way point, the route object written just below. At 8 m/s the
        // left car needs 6 s for the 48 m to the rails; the right one covers its 63.5 m in about
        // 10.6 s.
        car.Add(Json{{"type", "WaypointPathFollower"},
                     {"_WayPoints", Json::array({Ref(P("Crossings/" + n + "/" + route))})},
                     {"mf_Speed", side < 0 ? 8.0 : 6.0}});
        c.Child(car);
        // The left car's goal is 70 m beyond the line, the right car's is 11.5 m short of it,
        // outside the gate at 4.5 m.
        c.Child(Obj(route).At(side < 0 ? p.Offset(70.0f) + lane : p.Offset(11.5f) + lane));
        carRefs.push_back(Ref(P("Crossings/" + n + "/" + carName)));
      }
      c.Child(Lamp("Lamp1", p.Offset(-6.5f) - p.forward() * 5.0f, p.heading));
      c.Child(Lamp("Lamp2", p.Offset(6.5f) + p.forward() * 5.0f, p.heading));
      crossings.Child(c);

      // The horn zone before the crossing, and the gate trigger inside it.
      const Placement zone = Middle(path_, at - 140.0f, at - 12.0f);
      Obj horn = Volume(n + "HornZone", zone, 128.0f, kHorn);
      crossings.Child(horn);
      Obj gateTrigger = Volume(n + "GateTrigger", path_.At(at - 70.0f), 3.0f, kHornGateClose);
      // The references are to the pivots, not the gates, so that the posts and signs stay where
      // they are when the booms turn.
      Json refs = Json::array();
      for (const auto& s : pivots) refs.push_back(Ref(s));
      gateTrigger.Add(Json{{"type", "OnTriggerFunctionalities"}, {"mTriggerState", kHornGateClose}, {"_ArrayOfGameObjects", refs}});
      crossings.Child(gateTrigger);
      // The same script type starts AI trains, but with _TrainAIScript; here the list of both cars
      // goes in under _CarsAIScript.
      Obj carsStart = Volume(n + "CarsStart", path_.At(at - 200.0f), 3.0f, kAICarStart);
      carsStart.Add(Json{{"type", "TrainAIEnableOnTrigger"}, {"_CarsAIScript", carRefs}});
      crossings.Child(carsStart);
    }
    return crossings;
  }

  static Obj CrossSign(const std::string& name, const glm::vec3& at, float yaw) {
    Obj s(name);
    s.At(at + glm::vec3(0.0f, 0.0f, 0.0f)).Yaw(yaw);
    const Json white = Material({0.9f, 0.9f, 0.9f}, {0.15f, 0.15f, 0.15f});
    const Json red = Material({0.8f, 0.05f, 0.05f}, {0.2f, 0.0f, 0.0f});
    s.Child(Visual("Pole", {0.6f, 1.6f, 0.0f}, BoxMesh({0.1f, 3.2f, 0.1f}), Material({0.5f, 0.5f, 0.5f}), 0.0f, kPropLayer));
    // The two bars share a centre and lean 35 degrees each way, which makes the cross.
    s.Child(Visual("BarA", {0.6f, 2.9f, -0.07f}, BoxMesh({1.3f, 0.2f, 0.04f}), red, 0.0f, kPropLayer).Rot({0.0f, 0.0f, 35.0f}));
    s.Child(Visual("BarB", {0.6f, 2.9f, -0.07f}, BoxMesh({1.3f, 0.2f, 0.04f}), white, 0.0f, kPropLayer).Rot({0.0f, 0.0f, -35.0f}));
    return s;
  }

  // The car faces its local +z, where the headlights are. The colour index is taken modulo the
  // five paints, so any non-negative number will do.
  static Obj Car(const std::string& name, const glm::vec3& at, float yaw, int colour) {
    static const glm::vec3 kPaint[] = {{0.6f, 0.1f, 0.1f}, {0.15f, 0.3f, 0.6f}, {0.8f, 0.7f, 0.2f}, {0.2f, 0.45f, 0.3f}, {0.75f, 0.75f, 0.78f}};
    const Json paint = Material(kPaint[colour % 5], glm::vec3(0.0f), 0.5f);
    Obj car(name);
    car.At(at).Yaw(yaw).Layer(kPropLayer);
    car.Child(Visual("Body", {0.0f, 0.15f, 0.0f}, BoxMesh({1.8f, 0.7f, 4.2f}), paint, 0.0f, kPropLayer));
    car.Child(Visual("Cabin", {0.0f, 0.75f, -0.2f}, BoxMesh({1.6f, 0.55f, 2.2f}), Material({0.1f, 0.12f, 0.16f}, glm::vec3(0.0f), 0.8f), 0.0f, kPropLayer));
    for (float x : {-0.6f, 0.6f}) {
      car.Child(Visual(x < 0 ? "HeadlightL" : "HeadlightR", {x, 0.2f, 2.11f}, BoxMesh({0.35f, 0.15f, 0.02f}),
                       Json{{"color", V3({1.0f, 0.95f, 0.8f})}, {"shading", "Unlit"}}, 0.0f, kPropLayer));
      car.Child(Visual(x < 0 ? "TaillightL" : "TaillightR", {x, 0.25f, -2.11f}, BoxMesh({0.3f, 0.12f, 0.02f}),
                       Json{{"color", V3({0.9f, 0.05f, 0.05f})}, {"shading", "Unlit"}}, 0.0f, kPropLayer));
      // Wheels sit at x * 1.45, which is 0.87 m, near the body's side at 0.9. The 90 degree roll
      // lays the cylinder's axis across the car.
      for (float z : {-1.3f, 1.3f})
        car.Child(Visual("Wheel", {x * 1.45f, -0.2f, z}, Json{{"primitive", "Cylinder"}, {"radius", 0.33}, {"height", 0.25}, {"segments", 12}},
                         Material({0.05f, 0.05f, 0.05f}), 0.0f, kPropLayer)
                      .Rot({0.0f, 0.0f, 90.0f}));
    }
    return car;
  }

  static Obj Lamp(const std::string& name, const glm::vec3& at, float yaw) {
    Json lamp{{"prefab", "StreetLamp"}, {"name", name}, {"position", V3(at)}};
    if (yaw != 0.0f) lamp["rotation"] = V3({0.0f, yaw, 0.0f});
    // The Obj only serves as a carrier, so that callers can pass the lamp to Child like any other
    // object; its JSON is replaced by the prefab record as a whole.
    Obj o(name);
    o.json() = lamp;
    return o;
  }

  // A house with its front (local -z) towards the line; windows lit at random.
  Obj House(const std::string& name, const glm::vec3& at, float yaw, const glm::vec3& size, const glm::vec3& wall,
            const glm::vec3& roof, int windows) const {
    Obj h(name);
    h.At(at).Yaw(yaw).Layer(kBuildingLayer);
    h.Child(Visual("Walls", {0.0f, size.y * 0.5f, 0.0f}, BoxMesh(size), Material(wall, glm::vec3(0.0f), 0.05f), 0.0f, kBuildingLayer));
    // The roof rises by 45% of the depth: 3.15 m for a house 7 m deep.
    const float rise = size.z * 0.45f;
    // The gable's triangle, 0.3 m wider than the walls at front and back. It is drawn along the
    // ridge path, which sits at wall height and overhangs both ends by the same 0.3 m.
    Json profile = Json::array({V2({-size.z * 0.5f - 0.3f, 0.0f}), V2({size.z * 0.5f + 0.3f, 0.0f}), V2({0.0f, rise})});
    Json ridge = Json::array({V3({-size.x * 0.5f - 0.3f, size.y, 0.0f}), V3({size.x * 0.5f + 0.3f, size.y, 0.0f})});
    h.Child(Obj("Roof").Layer(kBuildingLayer).Shape(
        Json{{"primitive", "Extrude"}, {"profile", profile}, {"path", ridge}, {"closed", true}, {"caps", true}},
        Material(roof, glm::vec3(0.0f), 0.05f)));
    h.Child(Visual("Chimney", {size.x * 0.28f, size.y + rise * 0.7f, size.z * 0.15f}, BoxMesh({0.6f, rise, 0.6f}),
                   Material(roof * 0.8f), 0.0f, kBuildingLayer));
    // Seeded from the house's position, so its lights depend on where it stands and not on how
    // many houses came before, and the scenery's own sequence is not used up.
    Random r(static_cast<std::uint32_t>(std::abs(at.x * 7.0f + at.z * 13.0f)) + 5u);
    // Gaps are equal at the ends too: 5 windows on 14 m stand 2.33 m apart, at -4.67, -2.33, 0,
    // 2.33 and 4.67.
    const float spacing = size.x / static_cast<float>(windows + 1);
    for (int i = 0; i < windows; ++i) {
      // Drawn before the door is considered, so the door's place uses up a draw as well and the
      // windows after it keep their light.
      const bool lit = r.Next() < 0.7f;
      const glm::vec3 glow = lit ? glm::vec3(1.0f, 0.78f, 0.4f) : glm::vec3(0.08f, 0.09f, 0.12f);
      const Json glass = lit ? Json{{"color", V3(glow)}, {"shading", "Unlit"}} : Material(glow, glm::vec3(0.0f), 0.8f);
      const float x = -size.x * 0.5f + spacing * static_cast<float>(i + 1);
      // The middle opening becomes the door: index 2 of 5, and also index 2 of 4. Walls of 7 m and
      // more keep a window there.
      if (i == windows / 2 && size.y < 7.0f) {
        h.Child(Visual("Door", {x, 1.05f, -size.z * 0.5f - 0.03f}, BoxMesh({1.0f, 2.1f, 0.06f}), Material({0.25f, 0.14f, 0.08f}), 0.0f, kBuildingLayer));
        continue;
      }
      h.Child(Visual("Window" + std::to_string(i), {x, size.y * 0.55f, -size.z * 0.5f - 0.03f}, BoxMesh({1.0f, 1.1f, 0.06f}), glass, 0.0f,
                     kBuildingLayer));
    }
    // A window at the back, so the house glows from both sides of the line.
    h.Child(Visual("BackWindow", {0.0f, size.y * 0.55f, size.z * 0.5f + 0.03f}, BoxMesh({1.0f, 1.1f, 0.06f}),
                   Json{{"color", V3({1.0f, 0.78f, 0.4f})}, {"shading", "Unlit"}}, 0.0f, kBuildingLayer));
    return h;
  }

  // Keeps houses and trees off the platforms, roads and the track itself.
  bool Clear(const glm::vec3& p, float radius, float along) const {
    // Only this test uses `along`: it holds from 65 m before the stop to 35 m past it, and out to
    // 17.75 m from the line plus the object's radius.
    for (const Station& s : l_.stations)
      if (along > s.at - kPlatformBack - 15.0f && along < s.at + kPlatformAhead + 15.0f &&
          path_.DistanceTo(p) < kPlatformEdge + kPlatformWidth + 12.0f + radius)
        return false;
    for (const Crossing& c : l_.crossings) {
      const Placement cp = path_.At(c.at);
      const glm::vec3 d = p - cp.position;
      // Measures along the track alone, so the strip is kept free however far the spot is from the
      // line, as the road runs out to both sides.
      if (std::abs(glm::dot(d, cp.forward())) < 9.0f + radius) return false;  // the road
    }
    // Heights are ignored. Only houses are recorded here, so houses keep 11.5 m between centres
    // and trees keep 6.5 m from a house, while trees may stand close together.
    for (const glm::vec3& h : placed_)
      if (glm::length(glm::vec2(p.x - h.x, p.z - h.z)) < radius + 5.0f) return false;
    for (const TrackPath& other : otherLines_)
      if (other.DistanceTo(p) < 9.0f + radius) return false;
    for (const SwitchPlan& sp : plans_)
      if (sp.through.DistanceTo(p) < 7.0f + radius) return false;
    // Tests the whole line and not just the stretch at `along`, since a line that bends back could
    // pass through a spot that is clear of its own stretch.
    return path_.DistanceTo(p) > 7.0f + radius;
  }

  // Changes the writer's state, unlike the other object methods: it draws from random_, fills
  // placed_ and builds stretches_. The order of draws is part of the result, so an extra one moves
  // everything placed after it.
  Obj Scenery() {
    Obj scenery("Scenery");
    // The ground under the whole line.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& p : path_.Points(0.0f, path_.length(), 10.0f)) {
      // Starting from opposite extremes, the first point sets both corners, and the box then grows
      // to hold the line.
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    // Added on each side of that box, which leaves ground well beyond the outermost trees at 53 m.
    const float margin = 260.0f;
    const glm::vec3 centre = 0.5f * (lo + hi);
    scenery.Child(Obj("Ground").At({centre.x, kGroundY, centre.z}).Shape(
        Json{{"primitive", "Plane"}, {"width", Round(hi.x - lo.x + 2 * margin)}, {"depth", Round(hi.z - lo.z + 2 * margin)}, {"cells", 16}},
        Material({0.09f, 0.14f, 0.08f}, glm::vec3(0.0f), 0.0f)));
    static const glm::vec3 kWalls[] = {{0.78f, 0.74f, 0.66f}, {0.7f, 0.62f, 0.5f}, {0.6f, 0.66f, 0.72f}, {0.74f, 0.56f, 0.42f}, {0.62f, 0.36f, 0.3f}};
    static const glm::vec3 kRoofs[] = {{0.4f, 0.12f, 0.1f}, {0.22f, 0.24f, 0.28f}, {0.32f, 0.2f, 0.12f}};
    // Cut into stretches where the layout says: only the one the train is in and its
    // neighbours stay on.
    stretches_.clear();
    // One stretch more than there are cuts, so there is always at least one. They must exist
    // before Into is called.
    for (std::size_t k = 0; k <= l_.sceneryCuts.size(); ++k) stretches_.push_back(Obj("Stretch" + std::to_string(k)));
    // The first two are on at the start: the one the train stands in and the next.
    for (std::size_t k = 2; k < stretches_.size(); ++k) stretches_[k].Active(false);
    int houses = 0, trees = 0, lamps = 0;
    for (const auto& block : l_.scenery) {
      for (float sideSign : {-1.0f, 1.0f}) {
        // A block for both sides passes through twice, left first; a one-sided block skips the
        // other pass here.
        if (block.side == Side::Left && sideSign > 0) continue;
        if (block.side == Side::Right && sideSign < 0) continue;
        if (block.kind == Scenery::Kind::Houses) {
          // A random start and steps of 20 to 30 m keep the row from looking regular.
          for (float d = block.from + random_.Range(0.0f, 10.0f); d < block.to; d += random_.Range(20.0f, 30.0f)) {
            const Placement p = path_.At(d);
            const float depth = random_.Range(6.0f, 8.0f), height = random_.Range(4.0f, 6.5f), width = random_.Range(7.0f, 11.0f);  // drawn in this order, whatever the compiler
            const glm::vec3 size(width, height, depth);
            const glm::vec3 at = p.Offset(sideSign * random_.Range(15.0f, 24.0f), kGroundY);
            // A refused spot has already used its draws and gets no second try; the loop goes on
            // to the next distance.
            if (!Clear(at, 6.5f, d)) continue;
            // Recorded before the garden lamp is tested, so the lamp keeps clear of its own house
            // as well.
            placed_.push_back(at);
            const int windows = 3 + random_.Pick(2), roof = random_.Pick(3), wall = random_.Pick(5);  // drawn in this order, whatever the compiler
            Into(d).Child(House("House" + std::to_string(++houses), at, p.heading + (sideSign > 0 ? 90.0f : -90.0f), size,
                                kWalls[wall], kRoofs[roof], windows));
            // Every other house has a garden lamp by the road.
            if (houses % 2 == 0) {
              // 9.5 m from the line, between the track and the house, whose centre is 15 m out or
              // more, and 4 m further along.
              const glm::vec3 lampAt = p.Offset(sideSign * 9.5f, kGroundY) + p.forward() * 4.0f;
              if (Clear(lampAt, 0.5f, d)) Into(d).Child(Lamp("HouseLamp" + std::to_string(++lamps), lampAt, p.heading));
            }
          }
        } else if (block.kind == Scenery::Kind::Trees) {
          for (float d = block.from + random_.Range(0.0f, 6.0f); d < block.to; d += random_.Range(7.0f, 13.0f)) {
            // The near row stands 9 to 28 m from the line, the far one 27 to 53 m, so the two
            // blend into one belt.
            for (int row = 0; row < 2; ++row) {
              const Placement p = path_.At(d + random_.Range(-3.0f, 3.0f));
              const glm::vec3 at = p.Offset(sideSign * random_.Range(9.0f + 18.0f * static_cast<float>(row), 28.0f + 25.0f * static_cast<float>(row)), kGroundY);
              // The test gets the step's distance, not the shifted one; that matters only for the
              // station range, where the shift is 3 m at most.
              if (!Clear(at, 1.5f, d)) continue;
              const float s = random_.Range(0.8f, 1.7f);
              // Items in braces are evaluated from left to right, so the draws for the kind, the
              // turn and the height always come in that order.
              Json tree{{"prefab", random_.Next() < 0.7f ? "Pine" : "Oak"}, {"name", "Tree" + std::to_string(++trees)}, {"position", V3(at)},
                        {"rotation", V3({0.0f, random_.Range(0.0f, 360.0f), 0.0f})}, {"scale", V3({s, s * random_.Range(0.85f, 1.2f), s})}};
              Into(d).Child(tree);
            }
          }
        } else {
          for (float d = block.from; d < block.to; d += 32.0f) {
            const Placement p = path_.At(d);
            const glm::vec3 at = p.Offset(sideSign * 5.5f, kGroundY);
            if (!Clear(at, -1.0f, d)) continue;
            Into(d).Child(Lamp("StreetLamp" + std::to_string(++lamps), at, p.heading + (sideSign > 0 ? 180.0f : 0.0f)));
          }
        }
      }
    }
    if (l_.sceneryCuts.empty()) {
      // With no cuts there is nothing to switch, so the single stretch is dropped and its children
      // hang on Scenery directly. If it has none, the lookup gives a null value and the loop does
      // nothing.
      for (Json& c : stretches_[0].json()["children"]) scenery.Child(c);
      return scenery;
    }
    for (const Obj& stretch : stretches_) scenery.Child(stretch);
    // A little past each cut the locomotive switches on the stretch after the next one and off
    // the one it left, by then out of sight behind the train.
    for (std::size_t k = 1; k <= l_.sceneryCuts.size(); ++k) {
      // With cuts at 700 and 1400 m the first volume is at 800 m: it switches Stretch2 on and
      // Stretch0 off. The second, at 1500 m, switches Stretch1 off.
      const Placement p = path_.At(l_.sceneryCuts[k - 1] + kStretchSwitchAfter);
      Obj v("SceneryAhead" + std::to_string(k));
      v.At(p.position).Yaw(p.heading);
      v.Add(BoxCollider({kVolumeWidth, kVolumeHeight, 3.0f}, {0.0f, kVolumeHeight * 0.5f, 0.0f}, true));
      Json on = Json::array(), off = Json::array({Ref(P("Scenery/Stretch" + std::to_string(k - 1)))});
      // Past the last cut there is no stretch left to switch on, so the list stays empty.
      if (k + 1 < stretches_.size()) on.push_back(Ref(P("Scenery/Stretch" + std::to_string(k + 1))));
      v.Add(Json{{"type", "PathEnabler"}, {"EnablePaths", on}, {"DisablePaths", off}});
      scenery.Child(v);
    }
    return scenery;
  }

  // The stretch of scenery a distance along the line falls into.
  Obj& Into(float along) {
    // A distance exactly on a cut belongs to the stretch after it: with cuts at 700 and 1400 m,
    // 699 gives stretch 0 and 700 gives stretch 1. The cuts have to be ascending, which
    // ParseLayout sees to.
    std::size_t k = 0;
    while (k < l_.sceneryCuts.size() && along >= l_.sceneryCuts[k]) ++k;
    return stretches_[k];
  }

  const LevelLayout& l_;
  const CatalogueLevel& cat_;
  const LevelOptions& opt_;
  std::vector<std::string>& errors_;
  // The line that distances refer to, built once from the layout's pieces.
  TrackPath path_;
  std::string name_;
  // Used by Scenery alone and seeded with the level number; stations and houses make generators of
  // their own.
  Random random_;
  std::vector<glm::vec3> placed_;
  // In the order of the layout's switches, one each when there were no errors.
  std::vector<SwitchPlan> plans_;
  std::vector<TrackPath> otherLines_;  // AI lines
  // Into hands out references to these, so none may be added while scenery is being placed.
  std::vector<Obj> stretches_;
};

}  // namespace

bool BuildLevel(const LevelLayout& layout, const CatalogueLevel& catalogue, const LevelOptions& options, Json& root,
                std::vector<std::string>& errors) {
  // The root is written only on success, so a caller that gets false must not use it as a level.
  const std::size_t before = errors.size();
  LevelWriter writer(layout, catalogue, options, errors);
  return writer.Build(root) && errors.size() == before;
}

// The keys are the names that sleepers, lamps, trees and passengers give as "prefab" when a level
// is written; a key changed here must change there too.
Json ScenePrefabs() {
  Json p;
  p["Sleeper"] = Json{{"name", "Sleeper"},
                      {"layer", kTrackLayer},
                      {"components", Json::array({Json{{"type", "MeshFilter"}, {"mesh", BoxMesh({2.6f, 0.16f, 0.26f})}},
                                                  Json{{"type", "MeshRenderer"}, {"sharedMaterial", Material({0.27f, 0.19f, 0.12f}, glm::vec3(0.0f), 0.02f)}}})}};
  // A street lamp: post, arm, glowing lantern and the warm light it throws.
  Obj lamp("StreetLamp");
  lamp.Layer(kPropLayer);
  const Json metal = Material({0.16f, 0.17f, 0.18f}, glm::vec3(0.0f), 0.4f);
  lamp.Child(Visual("Post", {0.0f, 2.2f, 0.0f}, Json{{"primitive", "Cylinder"}, {"radius", 0.08}, {"height", 4.4}, {"segments", 8}}, metal, 0.0f, kPropLayer));
  // The arm reaches out along local +x, so the yaw given to a lamp decides which way its lantern
  // hangs.
  lamp.Child(Visual("Arm", {0.45f, 4.35f, 0.0f}, BoxMesh({0.9f, 0.08f, 0.08f}), metal, 0.0f, kPropLayer));
  lamp.Child(Visual("Lantern", {0.85f, 4.15f, 0.0f}, Json{{"primitive", "Sphere"}, {"radius", 0.22}, {"segments", 12}, {"rings", 8}},
                    Json{{"color", V3({1.0f, 0.85f, 0.55f})}, {"shading", "Unlit"}}, 0.0f, kPropLayer));
  // A quarter of a metre below the lantern's centre, and so just outside its sphere of 0.22 m
  // radius.
  lamp.Child(Obj("Light").At({0.85f, 3.9f, 0.0f}).Add(Json{{"type", "Light"}, {"color", Rgba({1.0f, 0.78f, 0.48f, 1.0f})},
                                                          {"intensity", 1.6}, {"range", 16.0}}));
  p["StreetLamp"] = lamp.json();

  // The origin is at the foot of the trunk, so a tree can be placed at ground height and scaled
  // without leaving the ground.
  Obj pine("Pine");
  pine.Layer(kTreeLayer);
  pine.Child(Visual("Trunk", {0.0f, 0.8f, 0.0f}, Json{{"primitive", "Cylinder"}, {"radius", 0.22}, {"height", 1.6}, {"segments", 8}},
                    Material({0.2f, 0.13f, 0.08f}), 0.0f, kTreeLayer));
  pine.Child(Visual("Lower", {0.0f, 3.0f, 0.0f}, Json{{"primitive", "Cone"}, {"radius", 2.0}, {"height", 3.6}, {"segments", 10}},
                    Material({0.05f, 0.17f, 0.08f}, glm::vec3(0.0f), 0.02f), 0.0f, kTreeLayer));
  pine.Child(Visual("Upper", {0.0f, 5.2f, 0.0f}, Json{{"primitive", "Cone"}, {"radius", 1.4}, {"height", 3.0}, {"segments", 10}},
                    Material({0.06f, 0.2f, 0.1f}, glm::vec3(0.0f), 0.02f), 0.0f, kTreeLayer));
  p["Pine"] = pine.json();
  Obj oak("Oak");
  oak.Layer(kTreeLayer);
  oak.Child(Visual("Trunk", {0.0f, 1.3f, 0.0f}, Json{{"primitive", "Cylinder"}, {"radius", 0.28}, {"height", 2.6}, {"segments", 8}},
                   Material({0.22f, 0.15f, 0.09f}), 0.0f, kTreeLayer));
  oak.Child(Visual("Crown", {0.0f, 3.8f, 0.0f}, Json{{"primitive", "Sphere"}, {"radius", 2.2}, {"segments", 12}, {"rings", 8}},
                   Material({0.1f, 0.2f, 0.08f}, glm::vec3(0.0f), 0.02f), 0.0f, kTreeLayer));
  p["Oak"] = oak.json();

  // A passenger: coat, head, legs in two poses that the animator's "Walk" switches between.
  Obj person("Passenger");
  person.Layer(kPropLayer);
  // The name Body is part of the path with which StationObject overrides the coat; the colour here
  // is the one used without an override.
  person.Child(Visual("Body", {0.0f, 1.2f, 0.0f}, Json{{"primitive", "Cylinder"}, {"radius", 0.26}, {"height", 0.8}, {"segments", 10}},
                      Material({0.5f, 0.2f, 0.2f}), 0.0f, kPropLayer));
  person.Child(Visual("Head", {0.0f, 1.8f, 0.0f}, Json{{"primitive", "Sphere"}, {"radius", 0.17}, {"segments", 10}, {"rings", 8}},
                      Material({0.85f, 0.66f, 0.52f}), 0.0f, kPropLayer));
  const Json trousers = Material({0.12f, 0.12f, 0.16f});
  Obj stand("Stand");
  Obj walk("Walk");
  // Matches the Walk parameter, which starts as false, so the first pose seen is the standing one.
  walk.Active(false);
  for (float x : {-0.11f, 0.11f}) {
    stand.Child(Visual(x < 0 ? "LegL" : "LegR", {x, 0.4f, 0.0f}, BoxMesh({0.14f, 0.8f, 0.16f}), trousers, 0.0f, kPropLayer));
    // The same legs as in the other pose, turned 22 degrees forwards and backwards.
    walk.Child(Visual(x < 0 ? "LegL" : "LegR", {x, 0.4f, 0.0f}, BoxMesh({0.14f, 0.8f, 0.16f}), trousers, 0.0f, kPropLayer)
                   .Rot({x < 0 ? 22.0f : -22.0f, 0.0f, 0.0f}));
  }
  person.Child(stand);
  person.Child(walk);
  Json params = Json::array();
  // Idle alone starts as true. The names are looked up as text, so their spelling has to stay as
  // it is.
  for (const char* n : {"WithGun", "ClimbingRope", "Dancing", "Sitting", "PsycoRun", "TalkingOnPhone", "GirlTalking", "TellingSecret",
                        "SittingOnRoad", "Yelling", "Hanging", "Run", "Walk", "Dead", "Idle", "Crouch", "Shoot", "SlowRun", "NormalWalk"})
    params.push_back(Json{{"name", n}, {"value", std::string(n) == "Idle"}});
  // Both bindings watch the same parameter with opposite conditions, so exactly one pair of legs
  // is meant to be on at a time.
  person.Add(Json{{"type", "Animator"},
                  {"parameters", params},
                  {"bindings", Json::array({Json{{"parameter", "Walk"}, {"object", "Walk"}, {"activeWhen", true}},
                                            Json{{"parameter", "Walk"}, {"object", "Stand"}, {"activeWhen", false}}})}});
  person.Add(Json{{"type", "CharacterAnimSelector"}, {"idle", true}, {"_changeState", true}});
  p["Passenger"] = person.json();
  return p;
}

}  // namespace trackbuilder
