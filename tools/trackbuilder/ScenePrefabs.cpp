/*
 * Builds one JSON object that maps each template's name to its full description: a sleeper, a
 * street lamp, two trees and a passenger. The lamp, trees and passenger are put together as Obj
 * trees of simple shapes and then stored as JSON. Placed objects refer to a template by its key,
 * as the scenery code does with "Pine", "Oak" and "StreetLamp", so a key and its users must change
 * together.
 */
#include "trackbuilder/LevelBuilder.h"

namespace trackbuilder {

Json ScenePrefabs() {
  Json p;
  // The long side lies along x, across the track: 2.6 m over a 1.5 m gauge leaves 0.55 m beyond
  // each wheel.
  p["Sleeper"] = Json{{"name", "Sleeper"},
                      {"layer", kTrackLayer},
                      {"components", Json::array({Json{{"type", "MeshFilter"}, {"mesh", BoxMesh({2.6f, 0.16f, 0.26f})}},
                                                  Json{{"type", "MeshRenderer"}, {"sharedMaterial", Material({0.27f, 0.19f, 0.12f}, glm::vec3(0.0f), 0.02f)}}})}};
  // A street lamp: post, arm, glowing lantern and the warm light it throws.
  Obj lamp("StreetLamp");
  lamp.Layer(kPropLayer);
  const Json metal = Material({0.16f, 0.17f, 0.18f}, glm::vec3(0.0f), 0.4f);
  lamp.Child(Visual("Post", {0.0f, 2.2f, 0.0f}, Json{{"primitive", "Cylinder"}, {"radius", 0.08}, {"height", 4.4}, {"segments", 8}}, metal, 0.0f, kPropLayer));
  // The arm reaches out along +x, so a lamp's yaw decides where it points. The scenery code adds
  // 180 degrees for lamps on the right, which turns the arm back towards the line.
  lamp.Child(Visual("Arm", {0.45f, 4.35f, 0.0f}, BoxMesh({0.9f, 0.08f, 0.08f}), metal, 0.0f, kPropLayer));
  lamp.Child(Visual("Lantern", {0.85f, 4.15f, 0.0f}, Json{{"primitive", "Sphere"}, {"radius", 0.22}, {"segments", 12}, {"rings", 8}},
                    Json{{"color", V3({1.0f, 0.85f, 0.55f})}, {"shading", "Unlit"}}, 0.0f, kPropLayer));
  // The light sits at 3.9, just under the lantern, whose lowest point is 4.15 - 0.22 = 3.93.
  lamp.Child(Obj("Light").At({0.85f, 3.9f, 0.0f}).Add(Json{{"type", "Light"}, {"color", Rgba({1.0f, 0.78f, 0.48f, 1.0f})},
                                                          {"intensity", 1.6}, {"range", 16.0}}));
  p["StreetLamp"] = lamp.json();

  // Both trees have their foot at y = 0, so the scale of 0.8 to 1.7 given at placement leaves them
  // standing on the ground.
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
  // The crown reaches down to 3.8 - 2.2 = 1.6, so it covers the top of the 2.6 m trunk without a
  // gap.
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
  // Starts hidden to match the "Walk" parameter, which starts false; otherwise both pairs of legs
  // would be on at the start.
  walk.Active(false);
  for (float x : {-0.11f, 0.11f}) {
    stand.Child(Visual(x < 0 ? "LegL" : "LegR", {x, 0.4f, 0.0f}, BoxMesh({0.14f, 0.8f, 0.16f}), trousers, 0.0f, kPropLayer));
    // Opposite tilts of 22 degrees spread the legs into a stride.
    walk.Child(Visual(x < 0 ? "LegL" : "LegR", {x, 0.4f, 0.0f}, BoxMesh({0.14f, 0.8f, 0.16f}), trousers, 0.0f, kPropLayer)
                   .Rot({x < 0 ? 22.0f : -22.0f, 0.0f, 0.0f}));
  }
  person.Child(stand);
  person.Child(walk);
  Json params = Json::array();
  for (const char* n : {"WithGun", "ClimbingRope", "Dancing", "Sitting", "PsycoRun", "TalkingOnPhone", "GirlTalking", "TellingSecret",
                        "SittingOnRoad", "Yelling", "Hanging", "Run", "Walk", "Dead", "Idle", "Crouch", "Shoot", "SlowRun", "NormalWalk"})
    params.push_back(Json{{"name", n}, {"value", std::string(n) == "Idle"}});
  // One parameter drives both poses with opposite activeWhen values, so setting "Walk" swaps the
  // legs in one step. The object names must match the "Stand" and "Walk" children above.
  person.Add(Json{{"type", "Animator"},
                  {"parameters", params},
                  {"bindings", Json::array({Json{{"parameter", "Walk"}, {"object", "Walk"}, {"activeWhen", true}},
                                            Json{{"parameter", "Walk"}, {"object", "Stand"}, {"activeWhen", false}}})}});
  person.Add(Json{{"type", "CharacterAnimSelector"}, {"idle", true}, {"_changeState", true}});
  p["Passenger"] = person.json();
  return p;
}

}  // namespace trackbuilder
