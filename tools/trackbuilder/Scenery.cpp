#include "trackbuilder/Scenery.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "trackbuilder/LevelBuilder.h"
#include "trackbuilder/LevelGeometry.h"

namespace trackbuilder::level {

namespace {

constexpr float kStretchSwitchAfter = 100.0f;  // a scenery switch acts this far past its cut

const glm::vec3 kWalls[] = {{0.78f, 0.74f, 0.66f}, {0.7f, 0.62f, 0.5f}, {0.6f, 0.66f, 0.72f}, {0.74f, 0.56f, 0.42f}, {0.62f, 0.36f, 0.3f}};
const glm::vec3 kRoofs[] = {{0.4f, 0.12f, 0.1f}, {0.22f, 0.24f, 0.28f}, {0.32f, 0.2f, 0.12f}};

// Places the layout's scenery blocks one after another from one generator seeded by the level,
// so the same layout always gives the same village.
class SceneryWriter {
 public:
  explicit SceneryWriter(const LevelSite& site)
      : site_(site), l_(site.layout), path_(site.path), random_(static_cast<std::uint32_t>(site.layout.level)) {}

  Obj Build() {
    Obj scenery("Scenery");
    scenery.Child(Ground());
    // Cut into stretches where the layout says: only the one the train is in and its
    // neighbours stay on.
    for (std::size_t k = 0; k <= l_.sceneryCuts.size(); ++k) stretches_.push_back(Obj("Stretch" + std::to_string(k)));
    for (std::size_t k = 2; k < stretches_.size(); ++k) stretches_[k].Active(false);
    for (const auto& block : l_.scenery) {
      for (float sideSign : {-1.0f, 1.0f}) {
        if (block.side == Side::Left && sideSign > 0) continue;
        if (block.side == Side::Right && sideSign < 0) continue;
        if (block.kind == Scenery::Kind::Houses) Houses(block, sideSign);
        else if (block.kind == Scenery::Kind::Trees) Trees(block, sideSign);
        else StreetLamps(block, sideSign);
      }
    }
    if (l_.sceneryCuts.empty()) {
      for (Json& c : stretches_[0].json()["children"]) scenery.Child(c);
      return scenery;
    }
    for (const Obj& stretch : stretches_) scenery.Child(stretch);
    StretchSwitches(scenery);
    return scenery;
  }

 private:
  // The ground under the whole line.
  Obj Ground() const {
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& p : path_.Points(0.0f, path_.length(), 10.0f)) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    const float margin = 260.0f;
    const glm::vec3 centre = 0.5f * (lo + hi);
    return Obj("Ground").At({centre.x, kGroundY, centre.z}).Shape(
        Json{{"primitive", "Plane"}, {"width", Round(hi.x - lo.x + 2 * margin)}, {"depth", Round(hi.z - lo.z + 2 * margin)}, {"cells", 16}},
        Material({0.09f, 0.14f, 0.08f}, glm::vec3(0.0f), 0.0f));
  }

  void Houses(const Scenery& block, float sideSign) {
    for (float d = block.from + random_.Range(0.0f, 10.0f); d < block.to; d += random_.Range(20.0f, 30.0f)) {
      const Placement p = path_.At(d);
      // The draws happen in this order whatever the compiler (arguments of one call have none).
      const float depth = random_.Range(6.0f, 8.0f), height = random_.Range(4.0f, 6.5f);
      const float width = random_.Range(7.0f, 11.0f);
      const glm::vec3 size(width, height, depth);
      const glm::vec3 at = p.Offset(sideSign * random_.Range(15.0f, 24.0f), kGroundY);
      if (!Clear(at, 6.5f, d)) continue;
      placed_.push_back(at);
      const int windows = 3 + random_.Pick(2), roof = random_.Pick(3), wall = random_.Pick(5);
      Into(d).Child(House("House" + std::to_string(++houses_), at, p.heading + (sideSign > 0 ? 90.0f : -90.0f), size,
                          kWalls[wall], kRoofs[roof], windows));
      // Every other house has a garden lamp by the road.
      if (houses_ % 2 == 0) {
        const glm::vec3 lampAt = p.Offset(sideSign * 9.5f, kGroundY) + p.forward() * 4.0f;
        if (Clear(lampAt, 0.5f, d)) Into(d).Child(Lamp("HouseLamp" + std::to_string(++lamps_), lampAt, p.heading));
      }
    }
  }

  // Two rows of trees, the second further from the line and more spread out.
  void Trees(const Scenery& block, float sideSign) {
    for (float d = block.from + random_.Range(0.0f, 6.0f); d < block.to; d += random_.Range(7.0f, 13.0f)) {
      for (int row = 0; row < 2; ++row) {
        const Placement p = path_.At(d + random_.Range(-3.0f, 3.0f));
        const glm::vec3 at = p.Offset(sideSign * random_.Range(9.0f + 18.0f * static_cast<float>(row), 28.0f + 25.0f * static_cast<float>(row)), kGroundY);
        if (!Clear(at, 1.5f, d)) continue;
        const float s = random_.Range(0.8f, 1.7f);
        Json tree{{"prefab", random_.Next() < 0.7f ? "Pine" : "Oak"}, {"name", "Tree" + std::to_string(++trees_)}, {"position", V3(at)},
                  {"rotation", V3({0.0f, random_.Range(0.0f, 360.0f), 0.0f})}, {"scale", V3({s, s * random_.Range(0.85f, 1.2f), s})}};
        Into(d).Child(tree);
      }
    }
  }

  // Lamps along the line every 32 m, facing it.
  void StreetLamps(const Scenery& block, float sideSign) {
    for (float d = block.from; d < block.to; d += 32.0f) {
      const Placement p = path_.At(d);
      const glm::vec3 at = p.Offset(sideSign * 5.5f, kGroundY);
      if (!Clear(at, -1.0f, d)) continue;
      Into(d).Child(Lamp("StreetLamp" + std::to_string(++lamps_), at, p.heading + (sideSign > 0 ? 180.0f : 0.0f)));
    }
  }

  // A little past each cut the locomotive switches on the stretch after the next one and off
  // the one it left, by then out of sight behind the train.
  void StretchSwitches(Obj& scenery) const {
    for (std::size_t k = 1; k <= l_.sceneryCuts.size(); ++k) {
      const Placement p = path_.At(l_.sceneryCuts[k - 1] + kStretchSwitchAfter);
      Obj v("SceneryAhead" + std::to_string(k));
      v.At(p.position).Yaw(p.heading);
      v.Add(BoxCollider({kVolumeWidth, kVolumeHeight, 3.0f}, {0.0f, kVolumeHeight * 0.5f, 0.0f}, true));
      Json on = Json::array(), off = Json::array({Ref(site_.PathOf("Scenery/Stretch" + std::to_string(k - 1)))});
      if (k + 1 < stretches_.size()) on.push_back(Ref(site_.PathOf("Scenery/Stretch" + std::to_string(k + 1))));
      v.Add(Json{{"type", "PathEnabler"}, {"EnablePaths", on}, {"DisablePaths", off}});
      scenery.Child(v);
    }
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
    for (const TrackPath& other : site_.otherLines)
      if (other.DistanceTo(p) < 9.0f + radius) return false;
    for (const SwitchPlan& sp : site_.switchPlans)
      if (sp.through.DistanceTo(p) < 7.0f + radius) return false;
    return path_.DistanceTo(p) > 7.0f + radius;
  }

  // The stretch of scenery a distance along the line falls into.
  Obj& Into(float along) {
    std::size_t k = 0;
    while (k < l_.sceneryCuts.size() && along >= l_.sceneryCuts[k]) ++k;
    return stretches_[k];
  }

  const LevelSite& site_;
  const LevelLayout& l_;
  const TrackPath& path_;
  Random random_;
  std::vector<glm::vec3> placed_;  // houses, which keep their distance from each other
  std::vector<Obj> stretches_;
  int houses_ = 0, trees_ = 0, lamps_ = 0;
};

}  // namespace

Obj Lamp(const std::string& name, const glm::vec3& at, float yaw) {
  Json lamp{{"prefab", "StreetLamp"}, {"name", name}, {"position", V3(at)}};
  if (yaw != 0.0f) lamp["rotation"] = V3({0.0f, yaw, 0.0f});
  Obj o(name);
  o.json() = lamp;
  return o;
}

Obj House(const std::string& name, const glm::vec3& at, float yaw, const glm::vec3& size, const glm::vec3& wall, const glm::vec3& roof,
          int windows) {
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

Obj BuildScenery(const LevelSite& site) { return SceneryWriter(site).Build(); }

}  // namespace trackbuilder::level
