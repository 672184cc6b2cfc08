#include "trackbuilder/LevelBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "trackbuilder/TrackPath.h"

namespace trackbuilder {

namespace {

// Trigger kinds (eTRIGGER_STATE) as the scene writes them.
enum TriggerKind {
  kSpeedLimiter = 1,
  kHorn = 2,
  kHornGateClose = 3,
  kStationStop = 5,
  kLeftStation = 11,
  kRightStation = 12,
  kStaticCameraEntry = 13,
  kStaticCameraExit = 14,
};

constexpr float kGauge = 1.5f;          // wheel to wheel; the visible rails sit under the wheels
constexpr float kRailHeight = 0.172f;   // of the rail profile: its head is the rail top (y = 0)
constexpr float kGroundY = -0.56f;
constexpr float kPlatformTop = 0.95f;
constexpr float kPlatformEdge = 1.75f;  // from the centre line; the cars are 2.8 m wide
constexpr float kPlatformWidth = 4.0f;
constexpr float kPlatformBack = 50.0f;  // metres of platform behind the stop mark (the cars)
constexpr float kPlatformAhead = 20.0f;
constexpr float kStopZoneLength = 22.0f;
constexpr float kBlockerAhead = 38.0f;
constexpr float kVolumeWidth = 5.0f;
constexpr float kVolumeHeight = 4.0f;

// A small deterministic generator: the same layout always gives the same village.
class Random {
 public:
  explicit Random(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
  float Next() {  // [0, 1)
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) / 16777216.0f;
  }
  float Range(float a, float b) { return a + (b - a) * Next(); }
  int Pick(int n) { return std::min(n - 1, static_cast<int>(Next() * static_cast<float>(n))); }

 private:
  std::uint32_t state_;
};

float SideSign(Side s) { return s == Side::Left ? -1.0f : 1.0f; }

glm::vec3 LookEuler(const glm::vec3& from, const glm::vec3& to) {
  const glm::vec3 d = to - from;
  const float yaw = glm::degrees(std::atan2(d.x, d.z));
  const float pitch = -glm::degrees(std::atan2(d.y, glm::length(glm::vec2(d.x, d.z))));
  return {pitch, yaw, 0.0f};
}

Json BoxCollider(const glm::vec3& size, const glm::vec3& center, bool trigger) {
  Json c{{"type", "BoxCollider"}, {"size", V3(size)}};
  if (center != glm::vec3(0.0f)) c["center"] = V3(center);
  if (trigger) c["isTrigger"] = true;
  return c;
}

Json TriggerRecord(int kind, int speedLimit = 0) {
  Json t{{"type", "TriggerPropertiesForTrain"}, {"mTriggerState", kind}};
  if (kind == kSpeedLimiter) t["SpeedLimit"] = speedLimit;
  return t;
}

// A volume over the track at `p`, `length` metres long.
Obj Volume(const std::string& name, const Placement& p, float length, int kind) {
  Obj v(name);
  v.At(p.position).Yaw(p.heading);
  v.Add(BoxCollider({kVolumeWidth, kVolumeHeight, length}, {0.0f, kVolumeHeight * 0.5f, 0.0f}, true));
  v.Add(TriggerRecord(kind));
  return v;
}

// How far the line strays from the straight chord between two distances: volumes and platforms
// are boxes, so they need nearly straight track.
float Sagitta(const TrackPath& path, float from, float to) {
  const glm::vec3 a = path.At(from).position, b = path.At(to).position;
  const glm::vec3 ab = b - a;
  float worst = 0.0f;
  for (const glm::vec3& p : path.Points(from, to, 2.0f)) {
    const float t = glm::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    worst = std::max(worst, glm::length(p - (a + ab * t)));
  }
  return worst;
}

// The placement in the middle of a stretch, with the chord's heading.
Placement Middle(const TrackPath& path, float from, float to) {
  const glm::vec3 a = path.At(from).position, b = path.At(to).position;
  Placement p = path.At(0.5f * (from + to));
  p.heading = glm::degrees(std::atan2(b.x - a.x, b.z - a.z));
  p.position = 0.5f * (a + b);
  return p;
}

// Seven-segment digits of black boxes on a board face: boards read at a glance from the cab.
void Digits(Obj& board, int value, float faceZ) {
  static const char* kSegments[10] = {"abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"};
  const std::string text = std::to_string(value);
  const float w = 0.26f, h = 0.46f, t = 0.06f, gap = 0.1f;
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
          size = {t, h * 0.5f, 0.02f};
          c.x += (*s == 'b' || *s == 'c') ? w * 0.5f : -w * 0.5f;
          c.y = (*s == 'b' || *s == 'f') ? h * 0.25f : -h * 0.25f;
      }
      board.Child(Visual(std::string("Seg") + std::to_string(i) + *s, c, BoxMesh(size), ink));
    }
  }
}

glm::vec3 BoardColor(int limit) {
  // One face per limit: pale for slow limits, warmer as they rise, so a board's colour alone
  // hints at its number.
  const auto& limits = BoardLimits();
  const auto at = std::find(limits.begin(), limits.end(), limit);
  const float t = at == limits.end() ? 0.0f : static_cast<float>(at - limits.begin()) / 8.0f;
  return glm::mix(glm::vec3(0.95f, 0.95f, 0.9f), glm::vec3(1.0f, 0.75f, 0.3f), t);
}

Json BoardMaterial(int limit) { return Material(BoardColor(limit), BoardColor(limit) * 0.35f); }

class LevelWriter {
 public:
  LevelWriter(const LevelLayout& layout, const CatalogueLevel& catalogue, const LevelOptions& options,
              std::vector<std::string>& errors)
      : l_(layout), cat_(catalogue), opt_(options), errors_(errors), path_(layout.start, layout.heading, layout.segments),
        name_("Level" + std::to_string(layout.level)), random_(static_cast<std::uint32_t>(layout.level)) {}

  bool Build(Json& out) {
    if (static_cast<int>(l_.stations.size()) != cat_.numStop)
      Error("the layout has " + std::to_string(l_.stations.size()) + " stations but the catalogue gives level " +
            std::to_string(l_.level) + " " + std::to_string(cat_.numStop) + " stops");
    for (const Station& s : l_.stations)
      if (Sagitta(path_, s.at - kPlatformBack, s.at + kPlatformAhead) > 0.6f)
        Error("the station at " + std::to_string(static_cast<int>(s.at)) + " m is on a curve; platforms need straight track");
    for (const Crossing& c : l_.crossings)
      if (Sagitta(path_, c.at - 140.0f, c.at + 8.0f) > 1.5f)
        Error("the crossing at " + std::to_string(static_cast<int>(c.at)) + " m needs 140 m of straight track before it");
    if (!errors_.empty()) return false;

    Obj root(name_);
    root.Active(false);
    root.Child(LevelDataObject());
    root.Child(ManagerObject());
    const Placement start = path_.At(l_.trainAt);
    root.Child(Obj("TrainPos").At(start.position).Yaw(start.heading));
    OpeningViews(root);
    root.Child(Track());
    root.Child(Triggers());
    root.Child(Stations());
    root.Child(Crossings());
    Obj buffers("BufferStops");
    for (std::size_t i = 0; i < l_.buffers.size(); ++i) buffers.Child(BufferStop("BufferStop" + std::to_string(i + 1), l_.buffers[i]));
    root.Child(buffers);
    if (opt_.scenery) root.Child(Scenery());
    out = root.json();
    return true;
  }

 private:
  void Error(const std::string& e) { errors_.push_back(name_ + ": " + e); }
  std::string P(const std::string& below) const { return name_ + "/" + below; }

  Obj LevelDataObject() const {
    Json times = Json::array();
    for (int t : cat_.stationTimes) times.push_back(t);
    return Obj("LevelData").Add(Json{{"type", "LevelData"},
                                     {"mi_Level", l_.level},
                                     {"mi_NoOfStops", cat_.numStop},
                                     {"mf_TimeInSec", times},
                                     {"_iMaximumRewards", cat_.maxRewards},
                                     {"_iMaximumXPToGainForRewards", cat_.xpToEarn}});
  }

  Obj ManagerObject() const {
    Json trains = Json::array(), triggers = Json::array(), blockers = Json::array(), characters = Json::array();
    for (const auto& t : opt_.trainTemplates) trains.push_back(Json{{"prefab", t}});
    for (std::size_t i = 0; i < l_.stations.size(); ++i) {
      const std::string s = "Stations/Station" + std::to_string(i + 1);
      triggers.push_back(Ref(P(s + "Zone/StopTrigger")));
      blockers.push_back(Ref(P(s + "Blocker")));
      Json left = Json::array(), right = Json::array();
      for (int k = 1; k <= kPassengers; ++k)
        (l_.stations[i].side == Side::Left ? left : right).push_back(Ref(P(s + "/Passengers/Passenger" + std::to_string(k))));
      characters.push_back(Json{{"_characterInStationLeftSide", left}, {"_characterInStationRightSide", right}});
    }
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
                  {"mf_TimerTargetToCalculateXP", 1.0}});
  }

  void OpeningViews(Obj& root) const {
    const Placement t = path_.At(l_.trainAt);
    const glm::vec3 train = t.position + glm::vec3(0.0f, 2.0f, 0.0f);
    struct View {
      float along, lateral, up;
      glm::vec3 look;
    };
    const View views[3] = {
        {45.0f, -16.0f, 9.0f, path_.At(l_.trainAt - 10.0f).position + glm::vec3(0.0f, 1.5f, 0.0f)},
        {9.0f, 6.5f, 2.4f, path_.At(l_.trainAt - 2.0f).position + glm::vec3(0.0f, 2.2f, 0.0f)},
        {-40.0f, 7.0f, 6.0f, train + t.forward() * 12.0f},
    };
    for (int i = 0; i < 3; ++i) {
      const glm::vec3 p = path_.At(l_.trainAt + views[i].along).Offset(views[i].lateral, views[i].up);
      root.Child(Obj("Pos" + std::to_string(i + 1)).At(p).Rot(LookEuler(p, views[i].look)));
    }
    if (!l_.cameras.empty()) {
      const CameraSpot& c = l_.cameras.front();
      const glm::vec3 p = path_.At(c.at).Offset(SideSign(c.side) * c.offset, c.height);
      root.Child(Obj("BridgeView_1").At(p).Rot(LookEuler(p, path_.At(c.at - 20.0f).position + glm::vec3(0, 1.5f, 0))));
    }
  }

  Obj Track() const {
    Obj track("Track");
    Obj rails("Rails");
    int n = 0;
    for (const RailPieceShape& piece : path_.pieces()) {
      const glm::vec3 chord = piece.to - piece.from;
      const float length = glm::length(chord);
      const float yaw = std::atan2(chord.x, chord.z);
      const glm::vec3 mid = 0.5f * (piece.from + piece.to);
      Json points = Json::array();
      for (const glm::vec3& p : piece.line) {
        const glm::vec3 d = p - mid;
        points.push_back(V3({d.x * std::cos(yaw) - d.z * std::sin(yaw), d.y, d.x * std::sin(yaw) + d.z * std::cos(yaw)}));
      }
      Obj r("Rail" + std::to_string(n++));
      r.At(mid).Yaw(glm::degrees(yaw)).Tag("Track");
      r.Add(BoxCollider({2.4f, 0.5f, length}, {0.0f, -0.25f, 0.0f}, false));
      // A straight piece's centre line is the collider's own axis; only curves spell it out.
      r.Add(piece.line.size() > 2 ? Json{{"type", "RailPiece"}, {"points", points}} : Json{{"type", "RailPiece"}});
      rails.Child(r);
    }
    track.Child(rails);

    // Visible track in 60 m pieces, so what is behind the camera is culled piece by piece.
    const Json steel = Material({0.42f, 0.43f, 0.47f}, glm::vec3(0.0f), 0.7f);
    const Json ballast = Material({0.2f, 0.19f, 0.18f}, glm::vec3(0.0f), 0.02f);
    Json ballastProfile = Json::array({V2({-2.3f, -0.56f}), V2({2.3f, -0.56f}), V2({1.55f, -0.2f}), V2({-1.55f, -0.2f})});
    const float chunk = 60.0f;
    int k = 0;
    for (float from = 0.0f; from < path_.length() - 0.01f; from += chunk, ++k) {
      const float to = std::min(path_.length(), from + chunk);
      Obj piece("TrackMesh" + std::to_string(k));
      piece.Layer(kTrackLayer);
      for (float side : {-1.0f, 1.0f}) {
        Json line = Json::array();
        const int steps = std::max(1, static_cast<int>(std::ceil((to - from) / 5.0f)));
        for (int i = 0; i <= steps; ++i)
          line.push_back(V3(path_.At(from + (to - from) * static_cast<float>(i) / static_cast<float>(steps))
                                .Offset(side * kGauge * 0.5f, -kRailHeight)));
        piece.Child(Obj(side < 0.0f ? "RailLeft" : "RailRight")
                        .Layer(kTrackLayer)
                        .Shape(Json{{"primitive", "Extrude"}, {"profile", "rail"}, {"path", line}}, steel));
      }
      Json line = Json::array();
      for (const glm::vec3& p : path_.Points(from, to, 5.0f)) line.push_back(V3(p));
      piece.Child(Obj("Ballast").Layer(kTrackLayer).Shape(
          Json{{"primitive", "Extrude"}, {"profile", ballastProfile}, {"path", line}, {"closed", true}}, ballast));
      Obj sleepers("Sleepers");
      int s = 0;
      for (float d = std::ceil(from / opt_.sleeperSpacing) * opt_.sleeperSpacing; d < to; d += opt_.sleeperSpacing) {
        const Placement p = path_.At(d);
        std::string name = std::to_string(s++);
        name.insert(0, 1, 'S');
        Json sleeper{{"prefab", "Sleeper"}, {"name", name}, {"position", V3(p.position)}};
        sleeper["rotation"] = V3({0.0f, p.heading, 0.0f});
        sleepers.Child(sleeper);
      }
      piece.Child(sleepers);
      track.Child(piece);
    }
    return track;
  }

  Obj SpeedBoard(const SpeedBoard& b, int index) const {
    const Placement p = path_.At(b.at);
    const float lateral = 3.2f, up = 2.6f;
    Obj board("SpeedBoard" + std::to_string(index));
    board.At(p.Offset(lateral, up)).Yaw(p.heading).Layer(kPropLayer);
    // The record and the volume are on the board itself (the face changes with the record's
    // limit); the volume is moved over the track.
    board.Add(BoxCollider({kVolumeWidth, kVolumeHeight, 2.0f}, {-lateral, kVolumeHeight * 0.5f - up, 0.0f}, true));
    board.Add(TriggerRecord(kSpeedLimiter, b.limit));
    Json faces = Json::array();
    for (int limit : BoardLimits()) faces.push_back(BoardMaterial(limit));
    board.Add(Json{{"type", "TriggerTextureChanges"}, {"_textueres", faces}, {"_tex", BoardMaterial(b.limit)}});
    board.Add(Json{{"type", "MeshFilter"}, {"mesh", BoxMesh({0.9f, 0.9f, 0.06f})}});
    board.Add(Json{{"type", "MeshRenderer"}, {"sharedMaterial", BoardMaterial(b.limit)}});
    Digits(board, b.limit, -0.04f);
    board.Child(Visual("Post", {0.0f, -(up - kGroundY) * 0.5f, 0.05f},
                       Json{{"primitive", "Cylinder"}, {"radius", 0.05}, {"height", Round(up - kGroundY)}, {"segments", 8}},
                       Material({0.5f, 0.5f, 0.52f}), 0.0f, kPropLayer));
    return board;
  }

  Obj Triggers() const {
    Obj triggers("Triggers");
    for (std::size_t i = 0; i < l_.speedBoards.size(); ++i) triggers.Child(SpeedBoard(l_.speedBoards[i], static_cast<int>(i + 1)));
    // The platform side is announced before each station, after the previous one.
    float previous = l_.trainAt + 15.0f;
    for (std::size_t i = 0; i < l_.stations.size(); ++i) {
      const Station& s = l_.stations[i];
      const float at = std::max(previous, s.at - 110.0f);
      triggers.Child(Volume("StationSide" + std::to_string(i + 1), path_.At(at), 3.0f,
                            s.side == Side::Left ? kLeftStation : kRightStation));
      previous = s.at + kBlockerAhead + 5.0f;
    }
    for (std::size_t i = 0; i < l_.cameras.size() && i < 1; ++i) {
      const CameraSpot& c = l_.cameras[i];
      Obj entry = Volume("StaticCameraEntry", path_.At(c.at - 70.0f), 3.0f, kStaticCameraEntry);
      entry.Add(Json{{"type", "TrainStaticCamera"}, {"_staticCameraTransform", Ref(P("BridgeView_1"))}});
      triggers.Child(entry);
      triggers.Child(Volume("StaticCameraExit", path_.At(c.at + 30.0f), 3.0f, kStaticCameraExit));
    }
    return triggers;
  }

  static constexpr int kPassengers = 6;

  Obj StationObject(const Station& s, int index) const {
    const std::string n = "Station" + std::to_string(index);
    const float side = SideSign(s.side);
    const Placement mid = Middle(path_, s.at - kPlatformBack, s.at + kPlatformAhead);
    const float length = kPlatformBack + kPlatformAhead;
    Obj station(n);
    const float centre = kPlatformEdge + kPlatformWidth * 0.5f;
    const float height = kPlatformTop - kGroundY;
    station.Child(Visual("Platform", mid.Offset(side * centre, kGroundY + height * 0.5f), BoxMesh({kPlatformWidth, height, length}),
                         Material({0.46f, 0.45f, 0.44f}), mid.heading, kBuildingLayer));
    station.Child(Visual("EdgeLine", mid.Offset(side * (kPlatformEdge + 0.2f), kPlatformTop + 0.005f), BoxMesh({0.25f, 0.01f, length}),
                         Material({0.9f, 0.75f, 0.1f}, {0.25f, 0.2f, 0.02f}), mid.heading, kBuildingLayer));
    // The station house behind the platform, its windows lit.
    const Placement house = path_.At(s.at - 15.0f);
    station.Child(House("StationHouse", house.Offset(side * (kPlatformEdge + kPlatformWidth + 4.5f), kGroundY), house.heading + (side > 0 ? 90.0f : -90.0f),
                        {14.0f, 5.0f, 7.0f}, {0.62f, 0.5f, 0.38f}, {0.3f, 0.12f, 0.1f}, 5));
    // A canopy over the middle of the platform.
    const Placement canopy = path_.At(s.at - 15.0f);
    station.Child(Visual("Canopy", canopy.Offset(side * centre, kPlatformTop + 3.2f), BoxMesh({kPlatformWidth + 0.6f, 0.15f, 22.0f}),
                         Material({0.25f, 0.28f, 0.3f}), canopy.heading, kBuildingLayer));
    for (int i = 0; i < 4; ++i) {
      const Placement post = path_.At(s.at - 24.0f + 6.0f * static_cast<float>(i));
      station.Child(Visual("CanopyPost" + std::to_string(i), post.Offset(side * (centre + 1.2f), kPlatformTop + 1.6f),
                           Json{{"primitive", "Cylinder"}, {"radius", 0.1}, {"height", 3.2}, {"segments", 8}},
                           Material({0.25f, 0.28f, 0.3f}), post.heading, kBuildingLayer));
    }
    Obj lamps("Lamps");
    for (int i = 0; i < 4; ++i) {
      const Placement p = path_.At(s.at - kPlatformBack + 6.0f + 19.0f * static_cast<float>(i));
      lamps.Child(Lamp("Lamp" + std::to_string(i + 1), p.Offset(side * (kPlatformEdge + kPlatformWidth - 0.5f), kPlatformTop), p.heading));
    }
    station.Child(lamps);
    // Passengers wait along the platform where the cars will stand.
    Obj people("Passengers");
    Random r(static_cast<std::uint32_t>(l_.level * 100 + index));
    for (int k = 1; k <= kPassengers; ++k) {
      const Placement p = path_.At(s.at - 36.0f + 6.0f * static_cast<float>(k - 1) + r.Range(-1.5f, 1.5f));
      const glm::vec3 at = p.Offset(side * r.Range(kPlatformEdge + 1.6f, kPlatformEdge + 3.2f), kPlatformTop);
      Json person{{"prefab", "Passenger"}, {"name", "Passenger" + std::to_string(k)}, {"position", V3(at)},
                  {"rotation", V3({0.0f, p.heading + (side > 0 ? -90.0f : 90.0f) + r.Range(-40.0f, 40.0f), 0.0f})}};
      static const glm::vec3 kCoats[] = {{0.55f, 0.12f, 0.12f}, {0.15f, 0.25f, 0.5f}, {0.2f, 0.4f, 0.22f},
                                         {0.5f, 0.4f, 0.15f},   {0.35f, 0.2f, 0.4f},  {0.6f, 0.6f, 0.62f}};
      person["overrides"] = Json{{"Body/MeshRenderer", Json{{"sharedMaterial", Material(kCoats[r.Pick(6)])}}}};
      people.Child(person);
    }
    station.Child(people);
    return station;
  }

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
      marker.At(p.Offset(SideSign(s.side) * (kPlatformEdge - 0.05f), kPlatformTop + 0.02f)).Yaw(p.heading).Layer(kPropLayer);
      marker.Shape(BoxMesh({0.3f, 0.03f, kStopZoneLength}), Material({0.1f, 0.8f, 0.3f}, {0.05f, 0.6f, 0.2f}));
      marker.Add(Json{{"type", "StationPointAnimation"}, {"_ToColor", Rgba({1.0f, 0.95f, 0.3f, 1.0f})}, {"_Time", 0.8}});
      zone.Child(marker);
      stations.Child(zone);
      stations.Child(Blocker(n + "Blocker", s.at + kBlockerAhead));
    }
    return stations;
  }

  Obj Blocker(const std::string& name, float at) const {
    const Placement p = path_.At(at);
    Obj b(name);
    b.At(p.position).Yaw(p.heading).Tag("Obstacle");
    b.Add(BoxCollider({3.0f, 1.6f, 0.6f}, {0.0f, 0.8f, 0.0f}, false));
    const Json red = Material({0.8f, 0.08f, 0.06f}, {0.25f, 0.02f, 0.02f});
    const Json white = Material({0.9f, 0.9f, 0.9f}, {0.2f, 0.2f, 0.2f});
    for (int i = 0; i < 5; ++i)
      b.Child(Visual("Stripe" + std::to_string(i), {-1.2f + 0.6f * static_cast<float>(i), 1.1f, 0.0f}, BoxMesh({0.6f, 0.4f, 0.12f}),
                     i % 2 ? white : red, 0.0f, kPropLayer));
    for (float x : {-1.3f, 1.3f})
      b.Child(Visual(x < 0 ? "LegLeft" : "LegRight", {x, 0.55f, 0.0f}, BoxMesh({0.12f, 1.1f, 0.12f}), white, 0.0f, kPropLayer));
    b.Child(Visual("Lamp", {0.0f, 1.45f, -0.08f}, Json{{"primitive", "Sphere"}, {"radius", 0.12}, {"segments", 10}, {"rings", 6}},
                   Json{{"color", V3({1.0f, 0.15f, 0.1f})}, {"shading", "Unlit"}}, 0.0f, kPropLayer));
    return b;
  }

  Obj BufferStop(const std::string& name, float at) const {
    const Placement p = path_.At(at);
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

  Obj Crossings() const {
    Obj crossings("Crossings");
    for (std::size_t i = 0; i < l_.crossings.size(); ++i) {
      const int index = static_cast<int>(i + 1);
      const float at = l_.crossings[i].at;
      const Placement p = path_.At(at);
      const std::string n = "Crossing" + std::to_string(index);
      Obj c(n);
      const float across = p.heading + 90.0f;
      c.Child(Visual("Road", p.Offset(0.0f, -0.17f - 0.1f), BoxMesh({120.0f, 0.2f, 7.0f}), Material({0.11f, 0.11f, 0.12f}, glm::vec3(0.0f), 0.05f),
                     p.heading, kPropLayer));
      for (int k = -5; k <= 5; ++k)
        if (k != 0)
          c.Child(Visual("Mark" + std::to_string(k + 5), p.Offset(static_cast<float>(k) * 10.0f, -0.065f), BoxMesh({3.0f, 0.01f, 0.15f}),
                         Material({0.8f, 0.8f, 0.75f}, {0.1f, 0.1f, 0.1f}), p.heading, kPropLayer));
      c.Child(Visual("Planks", p.Offset(0.0f, -0.03f), BoxMesh({1.3f, 0.05f, 7.0f}), Material({0.3f, 0.22f, 0.14f}), p.heading, kPropLayer));
      // Gates: a pivot beside the road on each side of the line; the boom waits raised (x -80)
      // and is lowered to x 0 when the train reaches the gate trigger.
      std::vector<std::string> pivots;
      for (float side : {-1.0f, 1.0f}) {
        const std::string g = side < 0 ? "GateLeft" : "GateRight";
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
        pivots.push_back(P("Crossings/" + n + "/" + g + "/Pivot"));
        // A car waits on each side of the line with its lights on.
        const glm::vec3 car = p.Offset(side * 12.0f) + p.forward() * (side * 1.8f);
        c.Child(Car("Car" + std::string(side < 0 ? "Left" : "Right"), car, p.heading + (side < 0 ? 90.0f : -90.0f), index + (side < 0 ? 0 : 1)));
      }
      c.Child(Lamp("Lamp1", p.Offset(-6.5f) - p.forward() * 5.0f, p.heading));
      c.Child(Lamp("Lamp2", p.Offset(6.5f) + p.forward() * 5.0f, p.heading));
      crossings.Child(c);

      // The horn zone before the crossing, and the gate trigger inside it.
      const Placement zone = Middle(path_, at - 140.0f, at - 12.0f);
      Obj horn = Volume(n + "HornZone", zone, 128.0f, kHorn);
      crossings.Child(horn);
      Obj gateTrigger = Volume(n + "GateTrigger", path_.At(at - 70.0f), 3.0f, kHornGateClose);
      Json refs = Json::array();
      for (const auto& s : pivots) refs.push_back(Ref(s));
      gateTrigger.Add(Json{{"type", "OnTriggerFunctionalities"}, {"mTriggerState", kHornGateClose}, {"_ArrayOfGameObjects", refs}});
      crossings.Child(gateTrigger);
    }
    return crossings;
  }

  static Obj CrossSign(const std::string& name, const glm::vec3& at, float yaw) {
    Obj s(name);
    s.At(at + glm::vec3(0.0f, 0.0f, 0.0f)).Yaw(yaw);
    const Json white = Material({0.9f, 0.9f, 0.9f}, {0.15f, 0.15f, 0.15f});
    const Json red = Material({0.8f, 0.05f, 0.05f}, {0.2f, 0.0f, 0.0f});
    s.Child(Visual("Pole", {0.6f, 1.6f, 0.0f}, BoxMesh({0.1f, 3.2f, 0.1f}), Material({0.5f, 0.5f, 0.5f}), 0.0f, kPropLayer));
    s.Child(Visual("BarA", {0.6f, 2.9f, -0.07f}, BoxMesh({1.3f, 0.2f, 0.04f}), red, 0.0f, kPropLayer).Rot({0.0f, 0.0f, 35.0f}));
    s.Child(Visual("BarB", {0.6f, 2.9f, -0.07f}, BoxMesh({1.3f, 0.2f, 0.04f}), white, 0.0f, kPropLayer).Rot({0.0f, 0.0f, -35.0f}));
    return s;
  }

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
    const float rise = size.z * 0.45f;
    Json profile = Json::array({V2({-size.z * 0.5f - 0.3f, 0.0f}), V2({size.z * 0.5f + 0.3f, 0.0f}), V2({0.0f, rise})});
    Json ridge = Json::array({V3({-size.x * 0.5f - 0.3f, size.y, 0.0f}), V3({size.x * 0.5f + 0.3f, size.y, 0.0f})});
    h.Child(Obj("Roof").Layer(kBuildingLayer).Shape(
        Json{{"primitive", "Extrude"}, {"profile", profile}, {"path", ridge}, {"closed", true}, {"caps", true}},
        Material(roof, glm::vec3(0.0f), 0.05f)));
    h.Child(Visual("Chimney", {size.x * 0.28f, size.y + rise * 0.7f, size.z * 0.15f}, BoxMesh({0.6f, rise, 0.6f}),
                   Material(roof * 0.8f), 0.0f, kBuildingLayer));
    Random r(static_cast<std::uint32_t>(std::abs(at.x * 7.0f + at.z * 13.0f)) + 5u);
    const float spacing = size.x / static_cast<float>(windows + 1);
    for (int i = 0; i < windows; ++i) {
      const bool lit = r.Next() < 0.7f;
      const glm::vec3 glow = lit ? glm::vec3(1.0f, 0.78f, 0.4f) : glm::vec3(0.08f, 0.09f, 0.12f);
      const Json glass = lit ? Json{{"color", V3(glow)}, {"shading", "Unlit"}} : Material(glow, glm::vec3(0.0f), 0.8f);
      const float x = -size.x * 0.5f + spacing * static_cast<float>(i + 1);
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
    for (const Station& s : l_.stations)
      if (along > s.at - kPlatformBack - 15.0f && along < s.at + kPlatformAhead + 15.0f &&
          path_.DistanceTo(p) < kPlatformEdge + kPlatformWidth + 12.0f + radius)
        return false;
    for (const Crossing& c : l_.crossings) {
      const Placement cp = path_.At(c.at);
      const glm::vec3 d = p - cp.position;
      if (std::abs(glm::dot(d, cp.forward())) < 9.0f + radius) return false;  // the road
    }
    for (const glm::vec3& h : placed_)
      if (glm::length(glm::vec2(p.x - h.x, p.z - h.z)) < radius + 5.0f) return false;
    return path_.DistanceTo(p) > 7.0f + radius;
  }

  Obj Scenery() {
    Obj scenery("Scenery");
    // The ground under the whole line.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& p : path_.Points(0.0f, path_.length(), 10.0f)) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    const float margin = 260.0f;
    const glm::vec3 centre = 0.5f * (lo + hi);
    scenery.Child(Obj("Ground").At({centre.x, kGroundY, centre.z}).Shape(
        Json{{"primitive", "Plane"}, {"width", Round(hi.x - lo.x + 2 * margin)}, {"depth", Round(hi.z - lo.z + 2 * margin)}, {"cells", 16}},
        Material({0.09f, 0.14f, 0.08f}, glm::vec3(0.0f), 0.0f)));
    static const glm::vec3 kWalls[] = {{0.78f, 0.74f, 0.66f}, {0.7f, 0.62f, 0.5f}, {0.6f, 0.66f, 0.72f}, {0.74f, 0.56f, 0.42f}, {0.62f, 0.36f, 0.3f}};
    static const glm::vec3 kRoofs[] = {{0.4f, 0.12f, 0.1f}, {0.22f, 0.24f, 0.28f}, {0.32f, 0.2f, 0.12f}};
    int houses = 0, trees = 0, lamps = 0;
    for (const auto& block : l_.scenery) {
      for (float sideSign : {-1.0f, 1.0f}) {
        if (block.side == Side::Left && sideSign > 0) continue;
        if (block.side == Side::Right && sideSign < 0) continue;
        if (block.kind == Scenery::Kind::Houses) {
          for (float d = block.from + random_.Range(0.0f, 10.0f); d < block.to; d += random_.Range(20.0f, 30.0f)) {
            const Placement p = path_.At(d);
            const glm::vec3 size(random_.Range(7.0f, 11.0f), random_.Range(4.0f, 6.5f), random_.Range(6.0f, 8.0f));
            const glm::vec3 at = p.Offset(sideSign * random_.Range(15.0f, 24.0f), kGroundY);
            if (!Clear(at, 6.5f, d)) continue;
            placed_.push_back(at);
            scenery.Child(House("House" + std::to_string(++houses), at, p.heading + (sideSign > 0 ? 90.0f : -90.0f), size,
                                kWalls[random_.Pick(5)], kRoofs[random_.Pick(3)], 3 + random_.Pick(2)));
            // Every other house has a garden lamp by the road.
            if (houses % 2 == 0) {
              const glm::vec3 lampAt = p.Offset(sideSign * 9.5f, kGroundY) + p.forward() * 4.0f;
              if (Clear(lampAt, 0.5f, d)) scenery.Child(Lamp("HouseLamp" + std::to_string(++lamps), lampAt, p.heading));
            }
          }
        } else if (block.kind == Scenery::Kind::Trees) {
          for (float d = block.from + random_.Range(0.0f, 6.0f); d < block.to; d += random_.Range(7.0f, 13.0f)) {
            for (int row = 0; row < 2; ++row) {
              const Placement p = path_.At(d + random_.Range(-3.0f, 3.0f));
              const glm::vec3 at = p.Offset(sideSign * random_.Range(9.0f + 18.0f * static_cast<float>(row), 28.0f + 25.0f * static_cast<float>(row)), kGroundY);
              if (!Clear(at, 1.5f, d)) continue;
              const float s = random_.Range(0.8f, 1.7f);
              Json tree{{"prefab", random_.Next() < 0.7f ? "Pine" : "Oak"}, {"name", "Tree" + std::to_string(++trees)}, {"position", V3(at)},
                        {"rotation", V3({0.0f, random_.Range(0.0f, 360.0f), 0.0f})}, {"scale", V3({s, s * random_.Range(0.85f, 1.2f), s})}};
              scenery.Child(tree);
            }
          }
        } else {
          for (float d = block.from; d < block.to; d += 32.0f) {
            const Placement p = path_.At(d);
            const glm::vec3 at = p.Offset(sideSign * 5.5f, kGroundY);
            if (!Clear(at, -1.0f, d)) continue;
            scenery.Child(Lamp("StreetLamp" + std::to_string(++lamps), at, p.heading + (sideSign > 0 ? 180.0f : 0.0f)));
          }
        }
      }
    }
    return scenery;
  }

  const LevelLayout& l_;
  const CatalogueLevel& cat_;
  const LevelOptions& opt_;
  std::vector<std::string>& errors_;
  TrackPath path_;
  std::string name_;
  Random random_;
  std::vector<glm::vec3> placed_;
};

}  // namespace

bool BuildLevel(const LevelLayout& layout, const CatalogueLevel& catalogue, const LevelOptions& options, Json& root,
                std::vector<std::string>& errors) {
  const std::size_t before = errors.size();
  LevelWriter writer(layout, catalogue, options, errors);
  return writer.Build(root) && errors.size() == before;
}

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
  lamp.Child(Visual("Arm", {0.45f, 4.35f, 0.0f}, BoxMesh({0.9f, 0.08f, 0.08f}), metal, 0.0f, kPropLayer));
  lamp.Child(Visual("Lantern", {0.85f, 4.15f, 0.0f}, Json{{"primitive", "Sphere"}, {"radius", 0.22}, {"segments", 12}, {"rings", 8}},
                    Json{{"color", V3({1.0f, 0.85f, 0.55f})}, {"shading", "Unlit"}}, 0.0f, kPropLayer));
  lamp.Child(Obj("Light").At({0.85f, 3.9f, 0.0f}).Add(Json{{"type", "Light"}, {"color", Rgba({1.0f, 0.78f, 0.48f, 1.0f})},
                                                          {"intensity", 1.6}, {"range", 16.0}}));
  p["StreetLamp"] = lamp.json();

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
  person.Child(Visual("Body", {0.0f, 1.2f, 0.0f}, Json{{"primitive", "Cylinder"}, {"radius", 0.26}, {"height", 0.8}, {"segments", 10}},
                      Material({0.5f, 0.2f, 0.2f}), 0.0f, kPropLayer));
  person.Child(Visual("Head", {0.0f, 1.8f, 0.0f}, Json{{"primitive", "Sphere"}, {"radius", 0.17}, {"segments", 10}, {"rings", 8}},
                      Material({0.85f, 0.66f, 0.52f}), 0.0f, kPropLayer));
  const Json trousers = Material({0.12f, 0.12f, 0.16f});
  Obj stand("Stand");
  Obj walk("Walk");
  walk.Active(false);
  for (float x : {-0.11f, 0.11f}) {
    stand.Child(Visual(x < 0 ? "LegL" : "LegR", {x, 0.4f, 0.0f}, BoxMesh({0.14f, 0.8f, 0.16f}), trousers, 0.0f, kPropLayer));
    walk.Child(Visual(x < 0 ? "LegL" : "LegR", {x, 0.4f, 0.0f}, BoxMesh({0.14f, 0.8f, 0.16f}), trousers, 0.0f, kPropLayer)
                   .Rot({x < 0 ? 22.0f : -22.0f, 0.0f, 0.0f}));
  }
  person.Child(stand);
  person.Child(walk);
  Json params = Json::array();
  for (const char* n : {"WithGun", "ClimbingRope", "Dancing", "Sitting", "PsycoRun", "TalkingOnPhone", "GirlTalking", "TellingSecret",
                        "SittingOnRoad", "Yelling", "Hanging", "Run", "Walk", "Dead", "Idle", "Crouch", "Shoot", "SlowRun", "NormalWalk"})
    params.push_back(Json{{"name", n}, {"value", std::string(n) == "Idle"}});
  person.Add(Json{{"type", "Animator"},
                  {"parameters", params},
                  {"bindings", Json::array({Json{{"parameter", "Walk"}, {"object", "Walk"}, {"activeWhen", true}},
                                            Json{{"parameter", "Walk"}, {"object", "Stand"}, {"activeWhen", false}}})}});
  person.Add(Json{{"type", "CharacterAnimSelector"}, {"idle", true}, {"_changeState", true}});
  p["Passenger"] = person.json();
  return p;
}

}  // namespace trackbuilder
