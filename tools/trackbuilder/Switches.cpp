#include "trackbuilder/Switches.h"

#include <string>
#include <vector>

#include "trackbuilder/BufferStops.h"
#include "trackbuilder/LevelBuilder.h"
#include "trackbuilder/LevelGeometry.h"
#include "trackbuilder/Track.h"

namespace trackbuilder::level {

namespace {

// A switch's window opens this far before the switch and closes just short of it, before the
// front bogie reaches the first piece that the switch changes.
constexpr float kSwitchWindowOpen = 110.0f;
constexpr float kSwitchWindowClose = 10.0f;
constexpr float kArrowBoardBefore = 100.0f;
// Branch pieces are switched until the two routes lie this far apart, beyond the reach of a rail
// guide looking for the nearest piece.
constexpr float kRoutesApart = 4.0f;

// The way the line itself goes on from a distance: its heading 30 m on.
Way LineWay(const TrackPath& path, float at) {
  const float turn = path.At(at + 30.0f).heading - path.At(at).heading;
  return turn > 1.5f ? Way::Right : turn < -1.5f ? Way::Left : Way::Straight;
}

// The siding from the switch point: a 200 m curve of 12 degrees away where the line runs
// straight on, then straight for what is left of its length.
TrackPath ThroughRoute(const Switch& sw, const glm::vec3& from, float heading) {
  std::vector<Segment> segs;
  segs.reserve(2);
  float left = sw.throughLength;
  if (sw.through != Way::Straight) {
    Segment bend;
    bend.curve = true;
    bend.radius = 200.0f;
    bend.degrees = sw.through == Way::Left ? -12.0f : 12.0f;
    segs.push_back(bend);
    left -= bend.radius * glm::radians(12.0f);
  }
  if (left > 1.0f) {
    Segment straight;
    straight.length = left;
    segs.push_back(straight);
  }
  return TrackPath(from, heading, segs);
}

// The board 100 m before the switch: child 0 of the switch, which the level controller hides
// once the switch is thrown. `indicators` gets its three arrows.
Obj ArrowBoard(const LevelSite& site, const SwitchPlan& sp, const std::string& base, const Json& unlit, Json& indicators) {
  const Placement bp = site.path.At(sp.at - kArrowBoardBefore);
  Obj board("ArrowBoard");
  const float lateral = 3.2f, up = 3.0f;
  // Its x axis along the line: the lit arrow stands out of the board towards the driver (-x),
  // and +z is the driver's left.
  board.At(bp.Offset(lateral, up)).Yaw(bp.heading - 90.0f).Layer(kPropLayer);
  board.Child(Visual("Face", {0.05f, 0.1f, 0.0f}, BoxMesh({0.05f, 1.3f, 1.3f}), Material({0.05f, 0.05f, 0.06f}), 0.0f, kPropLayer));
  board.Child(Visual("Post", {0.1f, -(up - kGroundY) * 0.5f, 0.0f},
                     Json{{"primitive", "Cylinder"}, {"radius", 0.06}, {"height", Round(up - kGroundY)}, {"segments", 8}},
                     Material({0.5f, 0.5f, 0.52f}), 0.0f, kPropLayer));
  struct Arrow {
    const char* name;
    glm::vec3 at;
    float tilt;
  } arrows[3] = {{"ArrowStraight", {0.0f, 0.2f, 0.0f}, 0.0f},
                 {"ArrowLeft", {0.0f, 0.04f, 0.2f}, 40.0f},
                 {"ArrowRight", {0.0f, 0.04f, -0.2f}, -40.0f}};
  for (const Arrow& a : arrows) {
    board.Child(Obj(a.name).At(a.at).Rot({a.tilt, 0.0f, 0.0f}).Layer(kPropLayer).Shape(BoxMesh({0.06f, 0.62f, 0.14f}), unlit));
    indicators.push_back(Ref(base + "/ArrowBoard/" + a.name));
  }
  return board;
}

// The two routes as rail pieces, and the siding's visible track with its buffer stop.
void Routes(const LevelSite& site, const SwitchPlan& sp, Obj& obj) {
  const auto& pieces = site.path.pieces();
  Obj through("Through");
  int k = 0;
  for (const RailPieceShape& piece : sp.through.pieces()) through.Child(RailObject(piece, "ThroughRail" + std::to_string(k++)));
  obj.Child(through);
  Obj branch("Branch");
  for (std::size_t j = 0; j < sp.branchPieces; ++j) branch.Child(RailObject(pieces[sp.firstPiece + j], "BranchRail" + std::to_string(j)));
  obj.Child(branch);
  Obj visible("ThroughTrack");
  VisibleTrack(sp.through, visible, "ThroughMesh", 0.02f, site.options.sleeperSpacing);
  obj.Child(visible);
  const Placement end = sp.through.At(sp.through.length() - 3.0f);
  obj.Child(BufferStopAt("ThroughBuffer", end));
}

// The window: opened for the accepted swipe, closed just short of the switch. The arrow board's
// indicator sits on the opening volume.
void Window(const LevelSite& site, const Switch& sw, const SwitchPlan& sp, const Json& indicators, const Json& unlit, const Json& lit,
            Obj& obj) {
  Obj open("WindowOpen");
  const Placement op = site.path.At(sp.at - kSwitchWindowOpen);
  open.At(op.position + glm::vec3(0.0f, 2.0f, 0.0f)).Yaw(op.heading);
  open.Add(BoxCollider({kVolumeWidth, kVolumeHeight, 3.0f}, glm::vec3(0.0f), true));
  Json record = TriggerRecord(eTRIGGER_STATE::DirectionChangeEnable);
  record["mDirection"] = static_cast<int>(Direction(sw.branch));
  if (sw.fake) {
    record["mb_IsFakeDirectionAvalaiable"] = true;
    record["mFakeDirection"] = static_cast<int>(Direction(sw.swipe));
  }
  open.Add(record);
  Json reds = Json::array({unlit, unlit, unlit}), greens = Json::array({lit, lit, lit});
  open.Add(Json{{"type", "TrackChangerIndicator"},
                {"_PathIndicator", indicators},
                {"_RedMaterial", reds},
                {"_GreenMaterial", greens},
                {"_color1", Rgba({0.15f, 0.95f, 0.3f, 1.0f})},
                {"_color2", Rgba({0.02f, 0.2f, 0.05f, 1.0f})}});
  obj.Child(open);
  Obj close = Volume("WindowClose", site.path.At(sp.at - kSwitchWindowClose), 3.0f, eTRIGGER_STATE::DirectionChangeDisable);
  // Backing through the switch opens the window again, for the same swipe.
  close.json()["components"][1]["mDirection"] = static_cast<int>(Direction(sw.swipe));
  obj.Child(close);
}

}  // namespace

void PlanSwitches(LevelSite& site) {
  const TrackPath& path = site.path;
  const auto& pieces = path.pieces();
  for (const Switch& sw : site.layout.switches) {
    const std::string where = "the switch at " + std::to_string(static_cast<int>(sw.at)) + " m";
    // The switch point is the piece boundary nearest the distance written.
    std::size_t first = 0;
    float best = 1e9f;
    const glm::vec3 wanted = path.At(sw.at).position;
    for (std::size_t i = 0; i < pieces.size(); ++i)
      if (float d = glm::length(pieces[i].from - wanted); d < best) best = d, first = i;
    float at = sw.at;
    path.DistanceTo(pieces[first].from, &at);
    if (LineWay(path, at) != sw.branch) {
      site.Error(where + ": the line does not go " + (sw.branch == Way::Left ? "left" : sw.branch == Way::Right ? "right" : "straight on") +
                 " there (the line past a switch is its branch)");
      continue;
    }
    const Placement p = path.At(at);
    TrackPath through = ThroughRoute(sw, pieces[first].from, p.heading);
    std::size_t n = 0;
    while (first + n < pieces.size() && (n < 3 || through.DistanceTo(pieces[first + n - 1].to) < kRoutesApart) && n < 40) ++n;
    if (n >= 40 || first + n >= pieces.size()) site.Error(where + ": its routes do not part before the line ends");
    for (const SwitchPlan& other : site.switchPlans)
      if (first < other.firstPiece + other.branchPieces + 4 && other.firstPiece < first + n + 4) site.Error(where + " overlaps another switch");
    site.switchPlans.push_back(SwitchPlan{first, n, at, through});
  }
}

Obj BuildSwitches(const LevelSite& site) {
  Obj all("Switches");
  for (std::size_t i = 0; i < site.switchPlans.size(); ++i) {
    const SwitchPlan& sp = site.switchPlans[i];
    const Switch& sw = site.layout.switches[i];
    const std::string n = "Switch" + std::to_string(i + 1);
    const std::string base = site.PathOf("Switches/" + n);
    Obj obj(n);
    obj.Add(Json{{"type", "TrackChangeHandler"}, {"_CurrentTrack", Ref(base + "/Through")}, {"_NewTrack", Ref(base + "/Branch")}});
    const Json unlit = Material({0.3f, 0.05f, 0.04f}, {0.08f, 0.01f, 0.01f});
    const Json lit = Material({0.15f, 0.95f, 0.3f}, {0.05f, 0.45f, 0.12f});
    Json indicators = Json::array();
    obj.Child(ArrowBoard(site, sp, base, unlit, indicators));
    Routes(site, sp, obj);
    Window(site, sw, sp, indicators, unlit, lit, obj);
    all.Child(obj);
  }
  return all;
}

Json SwitchRefs(const LevelSite& site) {
  Json refs = Json::array();
  for (std::size_t i = 0; i < site.layout.switches.size(); ++i) refs.push_back(Ref(site.PathOf("Switches/Switch" + std::to_string(i + 1))));
  return refs;
}

}  // namespace trackbuilder::level
