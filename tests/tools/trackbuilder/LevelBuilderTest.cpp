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

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The built level as a table: object path -> object.
using Index = std::map<std::string, const Json*>;
void IndexObjects(const Json& o, const std::string& parent, Index& index) {
  const std::string path = parent.empty() ? o["name"].get<std::string>() : parent + "/" + o["name"].get<std::string>();
  index[path] = &o;
  if (o.contains("children"))
    for (const Json& c : o["children"]) IndexObjects(c, path, index);
}

const Json* Component(const Json& o, const std::string& type) {
  if (!o.contains("components")) return nullptr;
  for (const Json& c : o["components"])
    if (c["type"] == type) return &c;
  return nullptr;
}

void EveryRef(const Json& j, const std::function<void(const std::string&)>& f) {
  if (j.is_string() && j.get<std::string>().rfind('@', 0) == 0) f(j.get<std::string>().substr(1));
  if (j.is_structured())
    for (const Json& e : j) EveryRef(e, f);
}

class LevelBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::string> errors;
    ASSERT_TRUE(ParseLayout(ReadText(std::string(FERRO_TEST_DATA_DIR) + "/fixtures/small.track"), "small.track", layout_, errors))
        << errors.front();
    catalogue_.numStop = 2;
    catalogue_.maxRewards = 1200;
    catalogue_.xpToEarn = 640;
    catalogue_.stationTimes = {150, 120};
    options_.trainTemplates = {"Trains/Train1", "Trains/Train2"};
  }
  bool Build(std::vector<std::string>& errors) {
    if (!BuildLevel(layout_, catalogue_, options_, root_, errors)) return false;
    index_.clear();
    IndexObjects(root_, "", index_);
    return true;
  }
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
    EXPECT_EQ(record.value("mTriggerState", -1), c.kind) << c.path;
    if (c.speedLimit) {
      EXPECT_EQ(record.value("SpeedLimit", 0), c.speedLimit) << c.path;
    }
    const Json& box = Record(c.path, "BoxCollider");
    EXPECT_TRUE(box.value("isTrigger", false)) << c.path;
  }
  // The speed board's volume sits over the track although the board stands beside it.
  const Json& board = Record("Level7/Triggers/SpeedBoard1", "BoxCollider");
  EXPECT_EQ(board["center"][0], -3.2);
  const Json& faces = Record("Level7/Triggers/SpeedBoard1", "TriggerTextureChanges");
  EXPECT_EQ(faces["_textueres"].size(), 9u);
  EXPECT_NE(Component(At("Level7/Triggers/SpeedBoard1"), "MeshRenderer"), nullptr);
  // The gates are the two pivots of the crossing, lowered by the gate trigger.
  const Json& gates = Record("Level7/Crossings/Crossing1GateTrigger", "OnTriggerFunctionalities");
  EXPECT_EQ(gates["mTriggerState"], 3);
  EXPECT_EQ(gates["_ArrayOfGameObjects"],
            Json::array({"@Level7/Crossings/Crossing1/GateLeft/Pivot", "@Level7/Crossings/Crossing1/GateRight/Pivot"}));
  EXPECT_EQ(At("Level7/Crossings/Crossing1/GateLeft/Pivot")["rotation"][0], -80.0);
  EXPECT_EQ(Record("Level7/Triggers/StaticCameraEntry", "TrainStaticCamera")["_staticCameraTransform"], "@Level7/BridgeView_1");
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
  EXPECT_GT(platform["position"][2].get<double>(), -5.0 + 3.0);
  EXPECT_NE(Component(At("Level7/Stations/Station1Zone/StopMarker"), "StationPointAnimation"), nullptr);
}

TEST_F(LevelBuilderTest, RailPiecesAndStartFollowTheLine) {
  std::vector<std::string> errors;
  ASSERT_TRUE(Build(errors)) << errors.front();
  const TrackPath path(layout_.start, layout_.heading, layout_.segments);
  const Json& rails = At("Level7/Track/Rails");
  ASSERT_EQ(rails["children"].size(), path.pieces().size());
  // A straight piece: a 5 m box whose top face is the rail top; a curved one spells out its line.
  const Json& first = rails["children"][0];
  EXPECT_EQ(first["position"], Json::array({12.5, 0.0, -5.0}));
  EXPECT_EQ(first["rotation"], Json::array({0.0, 90.0, 0.0}));
  EXPECT_EQ(Component(first, "BoxCollider")->at("size"), Json::array({2.4, 0.5, 5.0}));
  EXPECT_FALSE(Component(first, "RailPiece")->contains("points"));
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
  for (const Case& c : cases) {
    LevelLayout layout = layout_;
    CatalogueLevel catalogue = catalogue_;
    c.change(layout, catalogue);
    std::vector<std::string> errors;
    Json root;
    EXPECT_FALSE(BuildLevel(layout, catalogue, options_, root, errors)) << c.message;
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
  }
}

TEST(TrainTemplatesTest, TwentyLiveriesOfThreeShapesWithWhatTheGameReads) {
  const auto files = TrainTemplates();
  std::map<std::string, const Json*> byName;
  for (const auto& f : files) byName[f.name] = &f.content;
  const auto names = TrainTemplateNames();
  ASSERT_EQ(names.size(), 20u);
  std::set<std::string> bases;
  for (const auto& n : names) {
    ASSERT_TRUE(byName.count(n)) << n;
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
