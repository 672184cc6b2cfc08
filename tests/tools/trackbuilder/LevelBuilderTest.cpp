/*
 * Builds small levels from layout text and checks the resulting JSON tree by object path; the
 * train templates are checked the same way. SetUp parses a layout and fills in the catalogue and
 * options, Build turns these into root_ and indexes it, and At and Record then look up objects and
 * their component records. A test must therefore call Build before its first lookup.
 * EquippedLevelTest takes the same route with a second layout that has switches, a signal, another
 * train and scenery. The refusal tests bypass Build: they call BuildLevel on altered copies and
 * match the first error.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "trackbuilder/LevelBuilder.h"
#include "trackbuilder/TrackPath.h"
#include "trackbuilder/Trains.h"

using namespace trackbuilder;

namespace {

// A file that cannot be opened gives an empty string, not an error, so a wrong path first shows up
// in whatever parses the text.
std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The built level as a table: object path -> object.
using Index = std::map<std::string, const Json*>;
// Walks the tree depth first and joins names with slashes: the root "Level7" with child "Triggers"
// gives "Level7" and "Level7/Triggers". The index stores pointers into the tree, so the tree must
// outlive it and must not be changed while it is in use.
void IndexObjects(const Json& o, const std::string& parent, Index& index) {
  const std::string path = parent.empty() ? o["name"].get<std::string>() : parent + "/" + o["name"].get<std::string>();
  // Two siblings with the same name share one path, and the later one replaces the earlier in the
  // index.
  index[path] = &o;
  if (o.contains("children"))
    for (const Json& c : o["children"]) IndexObjects(c, path, index);
}

// Returns the first component of the type, as a pointer into the object itself. Null covers both
// an object without a component list and a list without that type; tests use this to check that
// something is absent as well as present.
const Json* Component(const Json& o, const std::string& type) {
  if (!o.contains("components")) return nullptr;
  for (const Json& c : o["components"])
    if (c["type"] == type) return &c;
  return nullptr;
}

// Visits the whole JSON value recursively: iterating an object yields its values, so references
// are found at any depth, in records and arrays alike. The callback gets the path without its
// marker: "@Level7/TrainPos" arrives as "Level7/TrainPos", ready to look up in an Index.
void EveryRef(const Json& j, const std::function<void(const std::string&)>& f) {
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test; an "@" later in a string does not make it a reference.
  if (j.is_string() && j.get<std::string>().rfind('@', 0) == 0) f(j.get<std::string>().substr(1));
  if (j.is_structured())
    for (const Json& e : j) EveryRef(e, f);
}

class LevelBuilderTest : public ::testing::Test {
 protected:
  // The fatal assertion matters here: when it fails in SetUp, the test body is not run on a
  // half-filled layout.
  void SetUp() override {
    std::vector<std::string> errors;
    ASSERT_TRUE(ParseLayout(ReadText(std::string(FERRO_TEST_DATA_DIR) + "/fixtures/small.track"), "small.track", layout_, errors))
        << errors.front();
    // Has to equal the number of stations in the layout, or BuildLevel refuses it; the first
    // refusal case below sets 3 to provoke exactly that. The station times likewise hold one entry
    // per stop.
    catalogue_.numStop = 2;
    catalogue_.maxRewards = 1200;
    catalogue_.xpToEarn = 640;
    catalogue_.stationTimes = {150, 120};
    options_.trainTemplates = {"Trains/Train1", "Trains/Train2"};
  }
  // On failure it returns before touching index_, leaving the reasons in errors. Callers wrap it
  // in ASSERT_TRUE, because the lookups that follow need a fresh index.
  bool Build(std::vector<std::string>& errors) {
    if (!BuildLevel(layout_, catalogue_, options_, root_, errors)) return false;
    // Entries of an earlier build would point into a tree that has since been replaced.
    index_.clear();
    IndexObjects(root_, "", index_);
    return true;
  }
  // A missing path records a failure and hands back a null value, so the caller still gets a valid
  // reference; the value is static because that reference outlives the call. Reading a key from
  // the null value throws, which ends the test.
  const Json& At(const std::string& path) {
    static const Json none;
    auto it = index_.find(path);
    EXPECT_NE(it, index_.end()) << path;
    return it == index_.end() ? none : *it->second;
  }
  const Json& Record(const std::string& path, const std::string& type) {
    static const Json none;
    const Json* c = Component(At(path), type);
    EXPECT_NE(c, nullptr) << path << " has no " << type;
    return c ? *c : none;
  }

  LevelLayout layout_;
  CatalogueLevel catalogue_;
  LevelOptions options_;
  Json root_;
  // Points into root_, so the two must change together; Build is where that happens.
  Index index_;
};

}  // namespace

TEST_F(LevelBuilderTest, VolumesCarryTheRecordsOfTheirPlaces) {
  std::vector<std::string> errors;
  ASSERT_TRUE(Build(errors)) << errors.front();
  EXPECT_EQ(root_["name"], "Level7");
  EXPECT_FALSE(root_["active"].get<bool>());  // LevelEnabler switches the chosen level on
  struct Case {
    std::string path;
    int kind;
    // Zero means the volume has no limit to check, and the loop then skips the comparison.
    int speedLimit;
  } cases[] = {
      {"Level7/Triggers/SpeedBoard1", 1, 30},
      {"Level7/Triggers/SpeedBoard2", 1, 60},
      {"Level7/Crossings/Crossing1HornZone", 2, 0},
      {"Level7/Crossings/Crossing1GateTrigger", 3, 0},
      {"Level7/Stations/Station1Zone/StopTrigger", 5, 0},
      {"Level7/Stations/Station2Zone/StopTrigger", 5, 0},
      {"Level7/Triggers/StationSide1", 11, 0},
      {"Level7/Triggers/StationSide2", 12, 0},
      {"Level7/Triggers/StaticCameraEntry", 13, 0},
      {"Level7/Triggers/StaticCameraExit", 14, 0},
  };
  for (const Case& c : cases) {
    const Json& record = Record(c.path, "TriggerPropertiesForTrain");
    // The default of -1 matches no expected kind, so a record without the key fails as a plain
    // mismatch that names the path instead of throwing.
    EXPECT_EQ(record.value("mTriggerState", -1), c.kind) << c.path;
    if (c.speedLimit) {
      EXPECT_EQ(record.value("SpeedLimit", 0), c.speedLimit) << c.path;
    }
    const Json& box = Record(c.path, "BoxCollider");
    EXPECT_TRUE(box.value("isTrigger", false)) << c.path;
  }
  // The speed board's volume sits over the track although the board stands beside it.
  const Json& board = Record("Level7/Triggers/SpeedBoard1", "BoxCollider");
  // The comparison is exact and in double: a value widened from the float -3.2f would be about
  // -3.20000005 and would not match.
  EXPECT_EQ(board["center"][0], -3.2);
  const Json& faces = Record("Level7/Triggers/SpeedBoard1", "TriggerTextureChanges");
  EXPECT_EQ(faces["_textueres"].size(), 9u);
  EXPECT_NE(Component(At("Level7/Triggers/SpeedBoard1"), "MeshRenderer"), nullptr);
  // The gates are the two pivots of the crossing, lowered by the gate trigger.
  const Json& gates = Record("Level7/Crossings/Crossing1GateTrigger", "OnTriggerFunctionalities");
  // Repeats the kind that the same object's TriggerPropertiesForTrain carries in the table above,
  // so the two records have to agree.
  EXPECT_EQ(gates["mTriggerState"], 3);
  EXPECT_EQ(gates["_ArrayOfGameObjects"],
            Json::array({"@Level7/Crossings/Crossing1/GateLeft/Pivot", "@Level7/Crossings/Crossing1/GateRight/Pivot"}));
  EXPECT_EQ(At("Level7/Crossings/Crossing1/GateLeft/Pivot")["rotation"][0], -80.0);
  EXPECT_EQ(Record("Level7/Triggers/StaticCameraEntry", "TrainStaticCamera")["_staticCameraTransform"], "@Level7/BridgeView_1");
  // The crossing's cars drive once the train nears: only the one that crosses the line can be hit.
  const Json& cars = Record("Level7/Crossings/Crossing1CarsStart", "TriggerPropertiesForTrain");
  EXPECT_EQ(cars["mTriggerState"], 8);
  EXPECT_EQ(Record("Level7/Crossings/Crossing1CarsStart", "TrainAIEnableOnTrigger")["_CarsAIScript"],
            Json::array({"@Level7/Crossings/Crossing1/CarLeft", "@Level7/Crossings/Crossing1/CarRight"}));
  struct Car {
    std::string path;
    bool obstacle;
  } carCases[] = {{"Level7/Crossings/Crossing1/CarLeft", true}, {"Level7/Crossings/Crossing1/CarRight", false}};
  // Tag and collider are each compared with the flag, so the check works both ways: the left car
  // must have both, the right car neither.
  for (const Car& c : carCases) {
    EXPECT_EQ(At(c.path).value("tag", "") == "Obstacle", c.obstacle) << c.path;
    EXPECT_EQ(Component(At(c.path), "BoxCollider") != nullptr, c.obstacle) << c.path;
    EXPECT_EQ(Record(c.path, "WaypointPathFollower")["_WayPoints"].size(), 1u) << c.path;
  }
}

TEST_F(LevelBuilderTest, StationsGiveTheControllerOneEntryPerStop) {
  std::vector<std::string> errors;
  ASSERT_TRUE(Build(errors)) << errors.front();
  const Json& data = Record("Level7/LevelData", "LevelData");
  EXPECT_EQ(data["mi_Level"], 7);
  EXPECT_EQ(data["mi_NoOfStops"], 2);
  EXPECT_EQ(data["mf_TimeInSec"], Json::array({150, 120}));
  EXPECT_EQ(data["_iMaximumRewards"], 1200);
  EXPECT_EQ(data["_iMaximumXPToGainForRewards"], 640);

  const Json& gm = Record("Level7/GamePlayManager", "GamePlayManager");
  EXPECT_EQ(gm["_StationTrigger"], Json::array({"@Level7/Stations/Station1Zone/StopTrigger", "@Level7/Stations/Station2Zone/StopTrigger"}));
  EXPECT_EQ(gm["_StationRoadBlocker"], Json::array({"@Level7/Stations/Station1Blocker", "@Level7/Stations/Station2Blocker"}));
  // The brace depth matters: a list made up of key and value pairs becomes an object, giving
  // [{"prefab": "Trains/Train1"}, ...]. With one level less, each train would be a two-string
  // array.
  EXPECT_EQ(gm["_DiffTrains"], Json::array({{{"prefab", "Trains/Train1"}}, {{"prefab", "Trains/Train2"}}}));
  EXPECT_TRUE(gm["mb_IsStationLeftSide"].get<bool>());  // the first platform is on the left
  // Passengers wait on the platform side of each station.
  ASSERT_EQ(gm["_StationCharacters"].size(), 2u);
  EXPECT_EQ(gm["_StationCharacters"][0]["_characterInStationLeftSide"].size(), 6u);
  EXPECT_TRUE(gm["_StationCharacters"][0]["_characterInStationRightSide"].empty());
  EXPECT_TRUE(gm["_StationCharacters"][1]["_characterInStationLeftSide"].empty());
  EXPECT_EQ(gm["_StationCharacters"][1]["_characterInStationRightSide"][0], "@Level7/Stations/Station2/Passengers/Passenger1");

  // Blockers and buffer stops are obstacles: running past a stop is a crash.
  for (const char* p : {"Level7/Stations/Station1Blocker", "Level7/Stations/Station2Blocker", "Level7/BufferStops/BufferStop1",
                        "Level7/BufferStops/BufferStop2"}) {
    EXPECT_EQ(At(p).value("tag", ""), "Obstacle") << p;
    EXPECT_FALSE(Record(p, "BoxCollider").value("isTrigger", false)) << p;
  }
  // The platform stands on the left of the line (heading +x: the left is +z).
  const Json& platform = At("Level7/Stations/Station1/Platform");
  // The track here runs along z = -5, so the platform's z must exceed -5 + 3 = -2, which puts it
  // more than 3 m to the left of the line.
  EXPECT_GT(platform["position"][2].get<double>(), -5.0 + 3.0);
  EXPECT_NE(Component(At("Level7/Stations/Station1Zone/StopMarker"), "StationPointAnimation"), nullptr);
}

TEST_F(LevelBuilderTest, RailPiecesAndStartFollowTheLine) {
  std::vector<std::string> errors;
  ASSERT_TRUE(Build(errors)) << errors.front();
  // Rebuilt from the same start, heading and segments that the layout holds, so the expected
  // pieces come from the track geometry and not from the built level.
  const TrackPath path(layout_.start, layout_.heading, layout_.segments);
  const Json& rails = At("Level7/Track/Rails");
  ASSERT_EQ(rails["children"].size(), path.pieces().size());
  // A straight piece: a 5 m box whose top face is the rail top; a curved one spells out its line.
  const Json& first = rails["children"][0];
  // A piece's position is its midpoint: with a length of 5 m and a centre at x = 12.5, the first
  // piece covers x = 10 to 15. The yaw of 90 degrees is the heading along +x.
  EXPECT_EQ(first["position"], Json::array({12.5, 0.0, -5.0}));
  EXPECT_EQ(first["rotation"], Json::array({0.0, 90.0, 0.0}));
  EXPECT_EQ(Component(first, "BoxCollider")->at("size"), Json::array({2.4, 0.5, 5.0}));
  EXPECT_FALSE(Component(first, "RailPiece")->contains("points"));
  // The index has to fall on a curved piece of the fixture; changing lengths in small.track can
  // move the curve away from it.
  const Json& curved = rails["children"][85];
  EXPECT_EQ(Component(curved, "RailPiece")->at("points").size(), 5u);
  const Json& start = At("Level7/TrainPos");
  EXPECT_EQ(start["position"], Json::array({60.0, 0.0, -5.0}));
  EXPECT_EQ(start["rotation"], Json::array({0.0, 90.0, 0.0}));
  for (const char* p : {"Level7/Pos1", "Level7/Pos2", "Level7/Pos3", "Level7/BridgeView_1"}) EXPECT_TRUE(index_.count(p)) << p;
}

TEST_F(LevelBuilderTest, EveryReferenceNamesAnObjectOfTheLevel) {
  std::vector<std::string> errors;
  ASSERT_TRUE(Build(errors)) << errors.front();
  int refs = 0;
  EveryRef(root_, [&](const std::string& path) {
    ++refs;
    EXPECT_TRUE(index_.count(path)) << path;
  });
  // Without a lower bound the test would also pass if the walk found no references at all.
  EXPECT_GE(refs, 19);  // stop zones, blockers, passengers, gates, the camera spot
}

TEST_F(LevelBuilderTest, RefusesLayoutsThatDoNotFitTheCatalogueOrTheTrack) {
  struct Case {
    std::function<void(LevelLayout&, CatalogueLevel&)> change;
    std::string message;
  } cases[] = {
      {[](LevelLayout&, CatalogueLevel& c) { c.numStop = 3; }, "Level7: the layout has 2 stations but the catalogue gives level 7 3 stops"},
      {[](LevelLayout& l, CatalogueLevel&) { l.stations[1].at = 450; }, "Level7: the station at 450 m is on a curve"},
      {[](LevelLayout& l, CatalogueLevel&) { l.crossings[0].at = 520; }, "Level7: the crossing at 520 m needs 140 m of straight track"},
  };
  // Each case alters its own copies of the layout and catalogue and starts with empty errors, so
  // one change cannot cause the refusal expected of the next.
  for (const Case& c : cases) {
    LevelLayout layout = layout_;
    CatalogueLevel catalogue = catalogue_;
    c.change(layout, catalogue);
    std::vector<std::string> errors;
    Json root;
    EXPECT_FALSE(BuildLevel(layout, catalogue, options_, root, errors)) << c.message;
    ASSERT_FALSE(errors.empty());
    // A substring match on the first error: text around the message is allowed, but an unrelated
    // complaint reported ahead of it fails the case.
    EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
  }
}

// A line with its equipment: a signal guarding another line's crossing, a switch whose branch is
// the line on to the last station, and scenery cut into three stretches.
const char* kEquipped =
    "level 8\nstart 0 0 0 heading 0\nstraight 500\ncurve 300 30\nstraight 400\n"
    "train at 30\nstation left at 150\nstation right at 850\n"
    "signal at 330 red 40\naitrain at 350 from left start 190\n"
    "switch right at 500 through straight 120\nswitch straight at 700 through left 100 swipe right\n"
    "trees 0 1000 both\nscenery-switch at 300\nscenery-switch at 700\n";

class EquippedLevelTest : public LevelBuilderTest {
 protected:
  void SetUp() override {
    // Supplies the catalogue and options, which stay valid because this layout also has two
    // stations. The parse below reuses layout_, and the tests rely on it then describing level 8
    // alone.
    LevelBuilderTest::SetUp();
    std::vector<std::string> errors;
    ASSERT_TRUE(ParseLayout(kEquipped, "equipped.track", layout_, errors)) << errors.front();
  }
  // Reads the object's own position and adds nothing from its parents; the tests compare the
  // result directly with points on the track path.
  glm::vec3 Position(const Json& o) { return {o["position"][0].get<float>(), o["position"][1].get<float>(), o["position"][2].get<float>()}; }
};

TEST_F(EquippedLevelTest, SignalSwitchAndTrafficVolumesCarryTheirRecords) {
  std::vector<std::string> errors;
  ASSERT_TRUE(Build(errors)) << errors.front();
  struct Case {
    std::string path;
    int kind;
    // The numbers line up with the order of the arrows in _PathIndicator, checked further down: 0
    // is the straight arrow and 2 the right one.
    int direction;   // -1: not written
    int fake;        // -1: no fake direction
  } cases[] = {
      {"Level8/Switches/Switch1/WindowOpen", 4, 2, -1},
      {"Level8/Switches/Switch1/WindowClose", 6, 2, -1},
      {"Level8/Switches/Switch2/WindowOpen", 4, 0, 2},   // the arrow straight on, a swipe right
      {"Level8/Switches/Switch2/WindowClose", 6, 2, -1},  // backing through opens it for that swipe
      {"Level8/Signals/Signal1Approach", 9, -1, -1},
      {"Level8/Signals/Signal1Exit", 10, -1, -1},
      {"Level8/AITrains/AITrain1/AITrain1Start", 7, -1, -1},
  };
  for (const Case& c : cases) {
    const Json& record = Record(c.path, "TriggerPropertiesForTrain");
    EXPECT_EQ(record.value("mTriggerState", -1), c.kind) << c.path;
    EXPECT_EQ(record.value("mDirection", -1), c.direction) << c.path;
    // Ties the flag to the value: a case with a fake direction needs both written, and one without
    // needs the flag false or absent and no mFakeDirection.
    EXPECT_EQ(record.value("mb_IsFakeDirectionAvalaiable", false), c.fake >= 0) << c.path;
    EXPECT_EQ(record.value("mFakeDirection", -1), c.fake) << c.path;
    EXPECT_TRUE(Record(c.path, "BoxCollider").value("isTrigger", false)) << c.path;
  }
  // The signal: on its approach volume, swinging the arm, switching off the volume at the signal.
  const Json& signal = Record("Level8/Signals/Signal1Approach", "TrainSignalController");
  EXPECT_EQ(signal["mg_signalIndicator"], "@Level8/Signals/Signal1/Arm");
  EXPECT_EQ(signal["_trainAlertExitCollider"], "@Level8/Signals/Signal1Exit");
  EXPECT_EQ(signal["SignalEffect"], Json::array({"@Level8/Signals/Signal1/RedLamp", "@Level8/Signals/Signal1/GreenLamp"}));
  EXPECT_EQ(signal["mf_TargetTime"], 40.0);
  const TrackPath path(layout_.start, layout_.heading, layout_.segments);
  float along = 0.0f;
  path.DistanceTo(Position(At("Level8/Signals/Signal1Approach")), &along);
  // The signal stands at 330 m and its approach is 150 m long, so the volume belongs at 330 - 150
  // = 180 m along the line.
  EXPECT_NEAR(along, 180.0f, 2.0f);
  // The other train is an obstacle moving over its own line, straight across ours at 350 m.
  EXPECT_EQ(Record("Level8/AITrains/AITrain1/AITrain1Start", "TrainAIEnableOnTrigger")["_TrainAIScript"], "@Level8/AITrains/AITrain1/Train");
  const Json& ai = At("Level8/AITrains/AITrain1/Train");
  EXPECT_EQ(ai.value("tag", ""), "Obstacle");
  EXPECT_NE(Component(ai, "BoxCollider"), nullptr);
  EXPECT_EQ(Record("Level8/AITrains/AITrain1/Train", "AIWayPointMovement")["_WayPoints"],
            Json::array({"@Level8/AITrains/AITrain1/Crossing", "@Level8/AITrains/AITrain1/End"}));
  const glm::vec3 crossing = Position(At("Level8/AITrains/AITrain1/Crossing"));
  // Compared with the path's own point at 350 m, so the waypoint has to lie on the player's line
  // to within 1 cm.
  EXPECT_LT(glm::distance(crossing, path.At(350.0f).position), 0.01f);
  EXPECT_LT(Position(ai).x, -100.0f);  // waiting on the left (heading +z: the left is -x)
  EXPECT_GT(Position(At("Level8/AITrains/AITrain1/End")).x, 100.0f);
  EXPECT_EQ(Component(At("Level8/AITrains/AITrain1/AITrain1Track/Mesh0/RailLeft"), "BoxCollider"), nullptr);  // no rail piece to follow

  // The arrow board is the switch's first child, its arrows the indicator's three.
  const Json& sw = At("Level8/Switches/Switch1");
  EXPECT_EQ(sw["children"][0]["name"], "ArrowBoard");
  EXPECT_EQ(Record("Level8/Switches/Switch1/WindowOpen", "TrackChangerIndicator")["_PathIndicator"],
            Json::array({"@Level8/Switches/Switch1/ArrowBoard/ArrowStraight", "@Level8/Switches/Switch1/ArrowBoard/ArrowLeft",
                         "@Level8/Switches/Switch1/ArrowBoard/ArrowRight"}));
  EXPECT_EQ(Record("Level8/GamePlayManager", "GamePlayManager")["_scrTrackChangeHandlerInOrder"],
            Json::array({"@Level8/Switches/Switch1", "@Level8/Switches/Switch2"}));
  EXPECT_EQ(Record("Level8/Switches/Switch1", "TrackChangeHandler")["_NewTrack"], "@Level8/Switches/Switch1/Branch");
}

TEST_F(EquippedLevelTest, TheBranchIsTheLineAndTheThroughRouteASidingEndingAtABuffer) {
  std::vector<std::string> errors;
  ASSERT_TRUE(Build(errors)) << errors.front();
  const TrackPath path(layout_.start, layout_.heading, layout_.segments);
  std::size_t branchPieces = 0;
  for (int k : {1, 2}) {
    SCOPED_TRACE(k);
    const std::string sw = "Level8/Switches/Switch" + std::to_string(k);
    const Json& branch = At(sw + "/Branch")["children"];
    const Json& through = At(sw + "/Through")["children"];
    // Fatal because the code below takes the first and last elements; on an empty list size() - 1
    // would wrap round to a huge index.
    ASSERT_GE(branch.size(), 3u);
    ASSERT_GE(through.size(), 3u);
    branchPieces += branch.size();
    // Every branch piece lies on the line; the routes start together and part by more than a rail
    // guide reaches at the branch's end.
    for (const Json& piece : branch) {
      bool onLine = false;
      // Compares midpoints, since that is where a piece's position lies. The order of the pieces
      // plays no part: one match anywhere on the line is enough.
      for (const RailPieceShape& shape : path.pieces()) onLine |= glm::distance(0.5f * (shape.from + shape.to), Position(piece)) < 0.01f;
      EXPECT_TRUE(onLine) << piece["name"];
    }
    for (const Json& piece : {branch[0], through[0]}) EXPECT_NE(Component(piece, "RailPiece"), nullptr);
    const glm::vec3 lastBranch = Position(branch[branch.size() - 1]);
    float nearest = 1e9f;
    // Takes the closest of the siding's pieces, not just its last, so a siding that bends back
    // towards the branch's end would be caught.
    for (const Json& piece : through) nearest = std::min(nearest, glm::distance(Position(piece), lastBranch));
    EXPECT_GT(nearest, 3.0f);
    EXPECT_LT(glm::distance(Position(branch[0]), Position(through[0])), 1.0f);
    const Json& buffer = At(sw + "/ThroughBuffer");
    EXPECT_EQ(buffer.value("tag", ""), "Obstacle");
    EXPECT_GT(path.DistanceTo(Position(buffer)), 5.0f);  // off the line
  }
  // The siding of the right-hand switch runs on straight (+z), that of the straight one bends left (-x).
  const Json& through1 = At("Level8/Switches/Switch1/Through")["children"];
  // The line starts at x = 0 heading along +z and is straight up to the switch at 500 m, so a
  // siding that carries straight on keeps x = 0 to its end.
  EXPECT_NEAR(Position(through1[through1.size() - 1]).x, 0.0f, 0.01f);
  const glm::vec3 bend = Position(At("Level8/Switches/Switch2/ThroughBuffer"));
  // The dot product with the right-hand vector is a signed distance across the track, so below -5
  // means more than 5 m to the left. A plain distance could not tell the sides apart.
  EXPECT_LT(glm::dot(bend - path.At(790.0f).position, path.At(790.0f).right()), -5.0f);
  // The line's own pieces past each switch are the switch's: the rails list does not hold them too.
  EXPECT_EQ(At("Level8/Track/Rails")["children"].size() + branchPieces, path.pieces().size());
}

TEST_F(EquippedLevelTest, SceneryIsCutIntoStretchesThatTheLocomotiveSwitches) {
  std::vector<std::string> errors;
  ASSERT_TRUE(Build(errors)) << errors.front();
  const TrackPath path(layout_.start, layout_.heading, layout_.segments);
  // Stretch k runs from cuts[k] to cuts[k + 1]. The inner values are the two scenery-switch places
  // of the layout, and the huge last one leaves the final stretch open-ended.
  const float cuts[] = {0.0f, 300.0f, 700.0f, 1e9f};
  for (int k = 0; k < 3; ++k) {
    const Json& stretch = At("Level8/Scenery/Stretch" + std::to_string(k));
    // An absent "active" key counts as on. Stretches 0 and 1 start on and stretch 2 off, so the
    // scenery beyond the first cut is already there when the train reaches it.
    EXPECT_EQ(stretch.value("active", true), k < 2) << k;  // the train starts in the first
    ASSERT_FALSE(stretch["children"].empty());
    for (const Json& tree : stretch["children"]) {
      float along = 0.0f;
      path.DistanceTo(Position(tree), &along);
      EXPECT_GE(along, cuts[k] - 6.0f) << tree["name"];  // trees stand up to 3 m either side of their place
      EXPECT_LT(along, cuts[k + 1] + 6.0f) << tree["name"];
    }
  }
  // The first volume swaps stretch 0 for stretch 2, leaving 1 and 2 on. The second has nothing
  // further ahead to enable and drops stretch 1, leaving 2.
  const Json& first = Record("Level8/Scenery/SceneryAhead1", "PathEnabler");
  EXPECT_EQ(first["EnablePaths"], Json::array({"@Level8/Scenery/Stretch2"}));
  EXPECT_EQ(first["DisablePaths"], Json::array({"@Level8/Scenery/Stretch0"}));
  const Json& last = Record("Level8/Scenery/SceneryAhead2", "PathEnabler");
  EXPECT_TRUE(last["EnablePaths"].empty());
  EXPECT_EQ(last["DisablePaths"], Json::array({"@Level8/Scenery/Stretch1"}));
  float along = 0.0f;
  path.DistanceTo(Position(At("Level8/Scenery/SceneryAhead1")), &along);
  // The first cut is at 300 m, so the volume lies 100 m beyond it.
  EXPECT_NEAR(along, 400.0f, 2.0f);  // past the cut, out of sight of the stretch left behind
  EXPECT_TRUE(Record("Level8/Scenery/SceneryAhead1", "BoxCollider").value("isTrigger", false));
}

TEST_F(EquippedLevelTest, EveryReferenceNamesAnObjectOfTheLevel) {
  std::vector<std::string> errors;
  ASSERT_TRUE(Build(errors)) << errors.front();
  // The same check as for the small level, here covering the references of the signal, the
  // switches, the other train and the scenery volumes.
  EveryRef(root_, [&](const std::string& path) { EXPECT_TRUE(index_.count(path)) << path; });
}

TEST_F(EquippedLevelTest, RefusesSwitchesAndSignalsThatDoNotFitTheLine) {
  struct Case {
    // The cases break one rule each. The line curves right at 500 m, so a branch to the left is
    // not there; a switch at 530 m falls within the 120 m siding of the one at 500 m; and a signal
    // at 120 m would need its approach to begin at 120 - 150 = -30 m, before the train's start at
    // 30 m.
    std::function<void(LevelLayout&)> change;
    std::string message;
  } cases[] = {
      {[](LevelLayout& l) { l.switches[0].branch = Way::Left; l.switches[0].through = Way::Straight; },
       "Level8: the switch at 500 m: the line does not go left there"},
      {[](LevelLayout& l) { l.switches[1] = l.switches[0]; l.switches[1].at = 530; }, "Level8: the switch at 530 m overlaps another switch"},
      {[](LevelLayout& l) { l.signals[0].at = 120; }, "Level8: the signal at 120 m needs its 150 m approach after the train's start"},
  };
  for (const Case& c : cases) {
    LevelLayout layout = layout_;
    c.change(layout);
    std::vector<std::string> errors;
    Json root;
    EXPECT_FALSE(BuildLevel(layout, catalogue_, options_, root, errors)) << c.message;
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
  }
}

TEST(TrainTemplatesTest, TwentyLiveriesOfThreeShapesWithWhatTheGameReads) {
  const auto files = TrainTemplates();
  std::map<std::string, const Json*> byName;
  // The map points into files, which therefore has to stay alive and unchanged for the rest of the
  // test.
  for (const auto& f : files) byName[f.name] = &f.content;
  const auto names = TrainTemplateNames();
  ASSERT_EQ(names.size(), 20u);
  std::set<std::string> bases;
  for (const auto& n : names) {
    ASSERT_TRUE(byName.count(n)) << n;
    // Each livery names the base template it is made from; the set folds the twenty names down to
    // the distinct bases, which the loop below then inspects once each.
    bases.insert(byName[n]->at("prefab").get<std::string>());
  }
  EXPECT_EQ(bases, (std::set<std::string>{"Trains/Diesel", "Trains/Steam", "Trains/Electric"}));
  for (const std::string& base : bases) {
    const Json& t = *byName.at(base);
    Index index;
    IndexObjects(t, "", index);
    const Json* script = Component(t, "TrainMovementScript");
    ASSERT_NE(script, nullptr) << base;
    // References inside a template start below its root.
    EveryRef(*script, [&](const std::string& path) { EXPECT_TRUE(index.count("Train/" + path)) << base << ": " << path; });
    EXPECT_EQ(script->at("_WheelRigidBodys").size(), 2u);
    EXPECT_FALSE(script->at("_CompartmentDoors").empty());
    EXPECT_EQ(script->at("_LeftSideDoorPoints").size(), script->at("_RightSideDoorPoints").size());
    for (const char* anchor : {"DriverView", "FreeHandDriverView", "TrainFullView", "StationViewLeft", "StationViewRight"})
      EXPECT_TRUE(index.count(std::string("Train/Engine/") + anchor)) << base << ": " << anchor;
    const Json* handler = Component(*index.at("Train/Engine"), "TrainCollisionHandler");
    ASSERT_NE(handler, nullptr);
    EXPECT_TRUE(handler->at("IsEngine").get<bool>());
    const Json* hinge = Component(*index.at("Train/EngineWheels0"), "HingeJoint");
    ASSERT_NE(hinge, nullptr);
    EXPECT_EQ(hinge->at("connectedBody"), "@Engine");
  }
}
