/*
 * Builds, for each AI train in the level's layout, a group with the crossing line's track, the
 * waiting train, two waypoints and a start volume. AILine gives the line as a path measured from
 * its own beginning, with the crossing at 170, and everything on that line is placed by distance
 * along it. The start volume instead stands on the player's line. The parts find each other by
 * scene path, so the names Train, Crossing and End and the group's own name must match the strings
 * put into the references.
 */
#include "trackbuilder/AITrains.h"

#include <string>
#include <vector>

#include "trackbuilder/LevelBuilder.h"
#include "trackbuilder/LevelGeometry.h"
#include "trackbuilder/Track.h"

namespace trackbuilder::level {

namespace {

// The line is 340 long in all. It has to hold the waiting train, centred at 170 - 120 = 50 with
// its tail at 28, and the last waypoint at 170 + 120 + 30 = 320.
constexpr float kAITrackHalf = 170.0f;   // the other line's length each side of the crossing
constexpr float kAITrainWaits = 120.0f;  // its train's centre, from the crossing
// At a steady 16 m/s the 120 m to the crossing take 7.5 s, which is the time a driver has after
// setting the train off.
constexpr float kAITrainSpeed = 16.0f;   // m/s

// The train: a locomotive and two coaches, moving from its waiting place over the crossing to
// the line's far end.
Obj Train(const std::string& base, const Placement& wait) {
  Obj train("Train");
  // Dangerous to a driver who runs the signal: a crash, like any obstacle.
  train.At(wait.position).Yaw(wait.heading).Tag("Obstacle").Layer(kPropLayer);
  // One box covers the whole train: 44 long reaches 22 each way, just past the bodies, which end
  // at 14.5 + 6.8 = 21.3.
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
    // Centres at 14.5, 0 and -14.5, locomotive in front. With bodies 13.6 long this leaves gaps of
    // 0.9 between them.
    const float z = 14.5f - 14.5f * static_cast<float>(c);
    const std::string v = c == 0 ? "Locomotive" : "Coach" + std::to_string(c);
    train.Child(Visual(v, {0.0f, 2.0f, z}, BoxMesh({2.9f, 3.0f, 13.6f}), paint, 0.0f, kPropLayer));
    train.Child(Visual(v + "Roof", {0.0f, 3.6f, z}, BoxMesh({2.6f, 0.25f, 13.2f}), roof, 0.0f, kPropLayer));
    // The bodies are 1.45 wide each side, so panes centred at 1.46 stand just proud of the wall
    // instead of being buried in it.
    for (float x : {-1.46f, 1.46f})
      train.Child(Visual(v + (x < 0 ? "WindowsL" : "WindowsR"), {x, 2.5f, z}, BoxMesh({0.02f, 0.7f, 11.0f}), windows, 0.0f, kPropLayer));
  }
  train.Child(Visual("Headlight", {0.0f, 1.4f, 21.32f}, BoxMesh({0.8f, 0.3f, 0.02f}), Json{{"color", V3({1.0f, 0.95f, 0.8f})}, {"shading", "Unlit"}},
                     0.0f, kPropLayer));
  train.Child(Obj("Beam").At({0.0f, 1.6f, 22.0f}).Add(Json{{"type", "Light"}, {"color", Rgba({1.0f, 0.92f, 0.75f, 1.0f})}, {"intensity", 2.5}, {"range", 30.0}}));
  return train;
}

}  // namespace

// The start is moved sideways from the crossing and the heading turned the opposite way, so the
// line leads back over ours. From the left, sign is -1: the start is at offset -170 and the
// heading is ours + 90.
TrackPath AILine(const LevelSite& site, const AITrain& t) {
  const Placement p = site.path.At(t.at);
  const float sign = t.from == Side::Left ? -1.0f : 1.0f;
  const glm::vec3 start = p.Offset(sign * kAITrackHalf);
  Segment across;
  across.length = 2.0f * kAITrackHalf;
  return TrackPath(start, p.heading - sign * 90.0f, std::vector<Segment>{across});
}

Obj BuildAITrains(const LevelSite& site) {
  Obj all("AITrains");
  for (std::size_t i = 0; i < site.layout.aiTrains.size(); ++i) {
    const AITrain& t = site.layout.aiTrains[i];
    const std::string n = "AITrain" + std::to_string(i + 1);
    // The full path of this group, which must agree with the names given to the group and its
    // parent below or the references lead nowhere.
    const std::string base = site.PathOf("AITrains/" + n);
    const TrackPath line = AILine(site, t);
    Obj group(n);
    Obj track(n + "Track");
    VisibleTrack(line, track, "Mesh", 0.03f, site.options.sleeperSpacing);
    group.Child(track);
    group.Child(Train(base, line.At(kAITrackHalf - kAITrainWaits)));
    group.Child(Obj("Crossing").At(line.At(kAITrackHalf).position));
    group.Child(Obj("End").At(line.At(kAITrackHalf + kAITrainWaits + 30.0f).position));
    // t.start is a distance along our line, not the other one, since it is our locomotive that
    // sets the train off.
    Obj start = Volume(n + "Start", site.path.At(t.start), 3.0f, eTRIGGER_STATE::AITrainStart);
    start.Add(Json{{"type", "TrainAIEnableOnTrigger"}, {"_TrainAIScript", Ref(base + "/Train")}});
    group.Child(start);
    all.Child(group);
  }
  return all;
}

}  // namespace trackbuilder::level
