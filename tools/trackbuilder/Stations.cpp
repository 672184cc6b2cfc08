/*
 * Builds the level's stations by turning each station record of the layout into three sibling
 * objects: the platform group, the stop zone and the barrier beyond it. Everything is placed by
 * asking the track path for a position and heading at a distance near the station's own, then
 * stepping sideways from it, with the side's sign mirroring the layout for a platform on the other
 * side. The shared platform constants tie slab, canopy, lamps, passengers and stop marker
 * together, so changing one moves them all.
 */
#include "trackbuilder/Stations.h"

#include <cstdint>
#include <string>

#include "trackbuilder/LevelBuilder.h"
#include "trackbuilder/LevelGeometry.h"
#include "trackbuilder/Scenery.h"

namespace trackbuilder::level {

namespace {

// Passengers wait along the platform where the cars will stand.
Obj Passengers(const LevelSite& site, const Station& s, int index) {
  const float side = SideSign(s.side);
  Obj people("Passengers");
  // The seed depends only on level and station, so a rebuild gives the same crowd: level 3,
  // station 2 seeds 302. Adding or reordering draws below changes all that follow.
  Random r(static_cast<std::uint32_t>(site.layout.level * 100 + index));
  for (int k = 1; k <= kPassengers; ++k) {
    // Slots run from 36 m to 6 m before the stop point in 6 m steps. With up to 1.5 m of jitter
    // each way, neighbours stay at least 3 m apart along the line.
    const Placement p = site.path.At(s.at - 36.0f + 6.0f * static_cast<float>(k - 1) + r.Range(-1.5f, 1.5f));
    const glm::vec3 at = p.Offset(side * r.Range(kPlatformEdge + 1.6f, kPlatformEdge + 3.2f), kPlatformTop);
    Json person{{"prefab", "Passenger"}, {"name", "Passenger" + std::to_string(k)}, {"position", V3(at)},
                {"rotation", V3({0.0f, p.heading + (side > 0 ? -90.0f : 90.0f) + r.Range(-40.0f, 40.0f), 0.0f})}};
    static const glm::vec3 kCoats[] = {{0.55f, 0.12f, 0.12f}, {0.15f, 0.25f, 0.5f}, {0.2f, 0.4f, 0.22f},
                                       {0.5f, 0.4f, 0.15f},   {0.35f, 0.2f, 0.4f},  {0.6f, 0.6f, 0.62f}};
    // The pick's bound must match the number of coats above.
    person["overrides"] = Json{{"Body/MeshRenderer", Json{{"sharedMaterial", Material(kCoats[r.Pick(6)])}}}};
    people.Child(person);
  }
  return people;
}

Obj StationObject(const LevelSite& site, const Station& s, int index) {
  const TrackPath& path = site.path;
  const std::string n = "Station" + std::to_string(index);
  const float side = SideSign(s.side);
  const Placement mid = Middle(path, s.at - kPlatformBack, s.at + kPlatformAhead);
  const float length = kPlatformBack + kPlatformAhead;
  Obj station(n);
  const float centre = kPlatformEdge + kPlatformWidth * 0.5f;
  const float height = kPlatformTop - kGroundY;
  // Centred half its height above the ground, so the slab's top lands exactly on kPlatformTop,
  // where passengers and lamps stand.
  station.Child(Visual("Platform", mid.Offset(side * centre, kGroundY + height * 0.5f), BoxMesh({kPlatformWidth, height, length}),
                       Material({0.46f, 0.45f, 0.44f}), mid.heading, kBuildingLayer));
  // Raised by half its 0.01 thickness, so it lies on the slab instead of sharing its top surface.
  station.Child(Visual("EdgeLine", mid.Offset(side * (kPlatformEdge + 0.2f), kPlatformTop + 0.005f), BoxMesh({0.25f, 0.01f, length}),
                       Material({0.9f, 0.75f, 0.1f}, {0.25f, 0.2f, 0.02f}), mid.heading, kBuildingLayer));
  // The station house behind the platform, its windows lit.
  const Placement house = path.At(s.at - 15.0f);
  // The quarter turn has the opposite sign to the passengers' because a house's front is its local
  // -z.
  station.Child(House("StationHouse", house.Offset(side * (kPlatformEdge + kPlatformWidth + 4.5f), kGroundY), house.heading + (side > 0 ? 90.0f : -90.0f),
                      {14.0f, 5.0f, 7.0f}, {0.62f, 0.5f, 0.38f}, {0.3f, 0.12f, 0.1f}, 5));
  // A canopy over the middle of the platform.
  const Placement canopy = path.At(s.at - 15.0f);
  station.Child(Visual("Canopy", canopy.Offset(side * centre, kPlatformTop + 3.2f), BoxMesh({kPlatformWidth + 0.6f, 0.15f, 22.0f}),
                       Material({0.25f, 0.28f, 0.3f}), canopy.heading, kBuildingLayer));
  // Posts stand 24, 18, 12 and 6 m before the stop point, under a canopy reaching from 26 to 4 m
  // before it. Their 3.2 m height ends inside the canopy slab, leaving no gap.
  for (int i = 0; i < 4; ++i) {
    const Placement post = path.At(s.at - 24.0f + 6.0f * static_cast<float>(i));
    station.Child(Visual("CanopyPost" + std::to_string(i), post.Offset(side * (centre + 1.2f), kPlatformTop + 1.6f),
                         Json{{"primitive", "Cylinder"}, {"radius", 0.1}, {"height", 3.2}, {"segments", 8}},
                         Material({0.25f, 0.28f, 0.3f}), post.heading, kBuildingLayer));
  }
  Obj lamps("Lamps");
  for (int i = 0; i < 4; ++i) {
    const Placement p = path.At(s.at - kPlatformBack + 6.0f + 19.0f * static_cast<float>(i));
    lamps.Child(Lamp("Lamp" + std::to_string(i + 1), p.Offset(side * (kPlatformEdge + kPlatformWidth - 0.5f), kPlatformTop), p.heading));
  }
  station.Child(lamps);
  station.Child(Passengers(site, s, index));
  return station;
}

// The stop zone's parent goes when the train has left the station.
Obj StopZone(const LevelSite& site, const Station& s, const std::string& name) {
  Obj zone(name);
  const Placement p = site.path.At(s.at);
  Obj stop("StopTrigger");
  stop.At(p.position).Yaw(p.heading);
  // Shares its length and centre with the marker below, so what the player sees matches the volume
  // that counts as the stop.
  stop.Add(BoxCollider({kVolumeWidth, kVolumeHeight, kStopZoneLength}, {0.0f, kVolumeHeight * 0.5f, 0.0f}, true));
  stop.Add(TriggerRecord(eTRIGGER_STATE::StationStop));
  zone.Child(stop);
  Obj marker("StopMarker");
  marker.At(p.Offset(SideSign(s.side) * (kPlatformEdge - 0.05f), kPlatformTop + 0.02f)).Yaw(p.heading).Layer(kPropLayer);
  marker.Shape(BoxMesh({0.3f, 0.03f, kStopZoneLength}), Material({0.1f, 0.8f, 0.3f}, {0.05f, 0.6f, 0.2f}));
  marker.Add(Json{{"type", "StationPointAnimation"}, {"_ToColor", Rgba({1.0f, 0.95f, 0.3f, 1.0f})}, {"_Time", 0.8}});
  zone.Child(marker);
  return zone;
}

// Running past a stop is a crash: a striped barrier across the line.
Obj Blocker(const std::string& name, const Placement& p) {
  Obj b(name);
  b.At(p.position).Yaw(p.heading).Tag("Obstacle");
  // Solid, unlike the stop volume, whose last argument is true.
  b.Add(BoxCollider({3.0f, 1.6f, 0.6f}, {0.0f, 0.8f, 0.0f}, false));
  const Json red = Material({0.8f, 0.08f, 0.06f}, {0.25f, 0.02f, 0.02f});
  const Json white = Material({0.9f, 0.9f, 0.9f}, {0.2f, 0.2f, 0.2f});
  // Five 0.6 m stripes centred from -1.2 to 1.2 meet edge to edge and fill the collider's 3 m
  // width.
  for (int i = 0; i < 5; ++i)
    b.Child(Visual("Stripe" + std::to_string(i), {-1.2f + 0.6f * static_cast<float>(i), 1.1f, 0.0f}, BoxMesh({0.6f, 0.4f, 0.12f}),
                   i % 2 ? white : red, 0.0f, kPropLayer));
  for (float x : {-1.3f, 1.3f})
    b.Child(Visual(x < 0 ? "LegLeft" : "LegRight", {x, 0.55f, 0.0f}, BoxMesh({0.12f, 1.1f, 0.12f}), white, 0.0f, kPropLayer));
  b.Child(Visual("Lamp", {0.0f, 1.45f, -0.08f}, Json{{"primitive", "Sphere"}, {"radius", 0.12}, {"segments", 10}, {"rings", 6}},
                 Json{{"color", V3({1.0f, 0.15f, 0.1f})}, {"shading", "Unlit"}}, 0.0f, kPropLayer));
  return b;
}

}  // namespace

Obj BuildStations(const LevelSite& site) {
  Obj stations("Stations");
  for (std::size_t i = 0; i < site.layout.stations.size(); ++i) {
    const Station& s = site.layout.stations[i];
    const int index = static_cast<int>(i + 1);
    const std::string n = "Station" + std::to_string(index);
    // The three are siblings, so the zone or barrier can go while the platform stays.
    stations.Child(StationObject(site, s, index));
    stations.Child(StopZone(site, s, n + "Zone"));
    stations.Child(Blocker(n + "Blocker", site.path.At(s.at + kBlockerAhead)));
  }
  return stations;
}

}  // namespace trackbuilder::level
