/*
 * Writes the trains as data: three base templates with full geometry and physics, twenty numbered
 * trains that only override a base's colours and power, and the crash sparks. BaseTemplate puts
 * the engine, coaches and wheelsets side by side under one "Train" root and couples them by
 * joints. Parts refer to each other by name or path, so the names built in Wheelset, Coach and
 * Engine must agree with the references in VehicleBody, BaseTemplate and TrainTemplates.
 */
#include "trackbuilder/Trains.h"

#include <cmath>

namespace trackbuilder {

namespace {

// Also the height of a wheelset's centre, so the wheels touch y = 0.
constexpr float kWheelRadius = 0.65f;
// Measured between the wheel centres, which sit at x = -0.75 and 0.75.
constexpr float kGauge = 1.5f;
constexpr float kBodyClearance = 1.0f;
// Half the 13 m between vehicle origins. A coach at z = -13 has its joint at -6.5, midway to the
// engine.
constexpr float kCoupler = 6.5f;

enum class Shape { Diesel, Steam, Electric };

// `coach` also colours the door leaves, darkened to 70 percent.
struct Livery {
  glm::vec3 body, trim, coach;
};

// The cylinder's axis is vertical. Wheels and axles are rolled 90 degrees about z to lie across
// the track, and the steam boiler is pitched 90 degrees about x to lie along it.
Json Cyl(float r, float h, int seg = 16) { return Json{{"primitive", "Cylinder"}, {"radius", Round(r)}, {"height", Round(h)}, {"segments", seg}}; }
Json Glow(const glm::vec3& c) { return Json{{"color", V3(c)}, {"shading", "Unlit"}}; }

// Pitch, yaw and zero roll that point +z from `from` to `to`. Looking down gives a positive pitch:
// from (15, 5.5, -2) to (0, 2, -10) is about 11.6 degrees of pitch and -118 of yaw.
glm::vec3 LookEuler(const glm::vec3& from, const glm::vec3& to) {
  const glm::vec3 d = to - from;
  return {-glm::degrees(std::atan2(d.y, glm::length(glm::vec2(d.x, d.z)))), glm::degrees(std::atan2(d.x, d.z)), 0.0f};
}

// A wheelset: one body carrying both wheels, hinged to its vehicle about x.
Obj Wheelset(const std::string& vehicle, int k, float z, const glm::vec3& colour) {
  // The name is what the vehicle's RailGuide and the train script look up. `z` is measured from
  // the train root, because a wheelset is a sibling of its vehicle and not its child.
  Obj w(vehicle + "Wheels" + std::to_string(k));
  w.At({0.0f, kWheelRadius, z});
  w.Add(Json{{"type", "Rigidbody"}, {"mass", 2.0}, {"maxAngularVelocity", 50.0}, {"exactContacts", true}});
  // Two spheres, one per wheel, carry the load; the cylinders below are only for show.
  for (float side : {-0.5f, 0.5f})
    w.Add(Json{{"type", "SphereCollider"}, {"radius", Round(kWheelRadius)}, {"center", V3({side * kGauge, 0.0f, 0.0f})}, {"friction", 1.0}});
  // The hinge leaves the wheelset free to turn about x, the axle, while tying it to the vehicle.
  w.Add(Json{{"type", "HingeJoint"}, {"connectedBody", Ref(vehicle)}, {"axis", V3({1.0f, 0.0f, 0.0f})}});
  w.Add(Json{{"type", "TrainWheelsScript"}});
  const Json iron = Material(colour, glm::vec3(0.0f), 0.5f);
  for (float side : {-0.5f, 0.5f}) {
    w.Child(Visual(side < 0 ? "WheelLeft" : "WheelRight", {side * kGauge, 0.0f, 0.0f}, Cyl(kWheelRadius, 0.14f, 18), iron).Rot({0.0f, 0.0f, 90.0f}));
    // A spoke bar, so the turning of the wheel shows.
    w.Child(Visual(side < 0 ? "SpokeLeft" : "SpokeRight", {side * (kGauge + 0.09f), 0.0f, 0.0f}, BoxMesh({0.03f, 1.1f, 0.12f}),
                   Material(colour * 0.5f + glm::vec3(0.3f))));
  }
  w.Child(Visual("Axle", {0.0f, 0.0f, 0.0f}, Cyl(0.09f, kGauge, 8), Material({0.2f, 0.2f, 0.2f})).Rot({0.0f, 0.0f, 90.0f}));
  return w;
}

// A vehicle body: the physics of TrainBuilder written as data.
Obj VehicleBody(const std::string& name, float z, float mass, const std::string& front) {
  // `front` names the vehicle ahead; an empty name marks the engine, which gets no coupling and
  // has IsEngine set.
  Obj v(name);
  v.At({0.0f, 0.0f, z});
  // The centre of mass is given explicitly at 2.5 m, the height of the coupling and the guide
  // anchors too. A level pull through the coupling then has no lever arm that would tip the
  // vehicle.
  v.Add(Json{{"type", "Rigidbody"}, {"mass", Round(mass)}, {"automaticCenterOfMass", false}, {"centerOfMass", V3({0.0f, 2.5f, 0.0f})}});
  // The box spans heights 1.0 to 4.0, clear of the wheels' contact with the rail. At 12 m long and
  // 13 m apart, neighbouring boxes have 1 m between them.
  v.Add(Json{{"type", "BoxCollider"}, {"size", V3({2.8f, 3.0f, 12.0f})}, {"center", V3({0.0f, kBodyClearance + 1.5f, 0.0f})}});
  // Anchors and wheels are listed in the same order, rear then front: index 0 is at z = -4 and
  // index 1 at z = 4, as BaseTemplate places the wheelsets.
  v.Add(Json{{"type", "RailGuide"},
             {"anchors", Json::array({V3({0.0f, 2.5f, -4.0f}), V3({0.0f, 2.5f, 4.0f})})},
             {"wheels", Json::array({Ref(name + "Wheels0"), Ref(name + "Wheels1")})}});
  if (!front.empty()) v.Add(Json{{"type", "BallJoint"}, {"connectedBody", Ref(front)}, {"anchor", V3({0.0f, 2.5f, kCoupler})}});
  v.Add(Json{{"type", "TrainCollisionHandler"}, {"IsEngine", front.empty()}, {"_Particle", Json{{"prefab", "Effects/CrashSparks"}}}});
  return v;
}

// Adds the parts shared by engine and coaches. The bogies sit at z = -4 and 4, above the
// wheelsets.
void Bogies(Obj& v, const glm::vec3& colour) {
  for (float z : {-4.0f, 4.0f})
    v.Child(Visual(z < 0 ? "BogieRear" : "BogieFront", {0.0f, 0.75f, z}, BoxMesh({2.1f, 0.45f, 2.6f}), Material(colour)));
  v.Child(Visual("Underframe", {0.0f, 1.1f, 0.0f}, BoxMesh({2.6f, 0.3f, 12.2f}), Material({0.1f, 0.1f, 0.1f})));
}

// A coach with two pairs of sliding doors per side, lit windows, and the points beside the doors
// where passengers board.
Obj Coach(const std::string& name, float z, const std::string& front, const glm::vec3& colour, std::vector<Json>& doors,
          std::vector<std::string>& leftPoints, std::vector<std::string>& rightPoints) {
  // `doors`, `leftPoints` and `rightPoints` are appended to, so successive calls gather the whole
  // train's doors from front to back.
  Obj c = VehicleBody(name, z, 15.0f, front);
  Bogies(c, {0.12f, 0.12f, 0.12f});
  c.Child(Visual("Body", {0.0f, 2.5f, 0.0f}, BoxMesh({2.8f, 2.7f, 12.4f}), Material(colour, glm::vec3(0.0f), 0.35f)));
  c.Child(Visual("Roof", {0.0f, 3.95f, 0.0f}, BoxMesh({2.6f, 0.25f, 12.2f}), Material({0.25f, 0.26f, 0.28f})));
  const Json light = Glow({1.0f, 0.86f, 0.55f});
  for (float side : {-1.0f, 1.0f})
    for (int i = 0; i < 4; ++i) {
      // The centres fall at -4.9, -1.63, 1.64 and 4.91. A window closer than 0.9 m to a door
      // centre at -3.2 or 3.2 would be skipped; the nearest here is 1.56 m away, so four remain on
      // each side.
      const float wz = -4.9f + static_cast<float>(i) * 3.27f;
      if (std::abs(std::abs(wz) - 3.2f) < 0.9f) continue;
      c.Child(Visual("Window" + std::string(side < 0 ? "L" : "R") + std::to_string(i), {side * 1.41f, 2.9f, wz}, BoxMesh({0.02f, 0.8f, 1.5f}), light));
    }
  for (float side : {-1.0f, 1.0f})
    c.Child(Visual(side < 0 ? "WindowL" : "WindowR", {side * 1.41f, 2.9f, 0.0f}, BoxMesh({0.02f, 0.8f, 3.0f}), light));
  const Json leaf = Material(colour * 0.7f, glm::vec3(0.0f), 0.4f);
  int k = 0;
  // Doors are numbered from the front: 1 at z = 3.2, 2 at z = -3.2. The number keeps leaf and
  // point names unique within a coach.
  for (float dz : {3.2f, -3.2f}) {
    const std::string n = std::to_string(++k);
    // One record covers a door position on both sides, with its four leaves under _DoorLF,
    // _DoorLB, _DoorRF and _DoorRB.
    Json record;
    for (float side : {-1.0f, 1.0f}) {
      const char* s = side < 0 ? "L" : "R";
      for (float f : {1.0f, -1.0f}) {
        const std::string leafName = std::string("Door") + s + (f > 0 ? "F" : "B") + n;
        // Each leaf is 1 m long and set half a metre from the door's centre, so the pair meets in
        // the middle: at 3.2 they cover 2.2 to 4.2. At x = 1.44 they lie just outside the body
        // side at 1.4.
        Obj d = Visual(leafName, {side * 1.44f, 2.15f, dz + f * 0.5f}, BoxMesh({0.05f, 2.1f, 1.0f}), leaf);
        d.Add(Json{{"type", side < 0 ? "LeftDoor" : "RightDoor"}});
        // The leaf's window is lit like the others.
        d.Child(Visual("Glass", {side * 0.03f, 0.45f, 0.0f}, BoxMesh({0.02f, 0.6f, 0.5f}), light));
        c.Child(d);
        // The path starts at the coach, as in "Car1/DoorLF1", because the script that reads these
        // records sits on the train root.
        record[std::string("_Door") + s + (f > 0 ? "F" : "B")] = Ref(name + "/" + leafName);
      }
      const std::string point = std::string("DoorPoint") + s + n;
      // 1.2 m out from the body side, level with the middle of the door.
      c.Child(Obj(point).At({side * 2.6f, 0.95f, dz}));
      (side < 0 ? leftPoints : rightPoints).push_back(name + "/" + point);
    }
    doors.push_back(record);
  }
  return c;
}

// `lights` is replaced, not extended, with the paths of the lamps the train script lists.
Obj Engine(Shape shape, const Livery& l, std::vector<std::string>& lights) {
  Obj e = VehicleBody("Engine", 0.0f, 20.0f, "");
  Bogies(e, {0.1f, 0.1f, 0.1f});
  const Json body = Material(l.body, glm::vec3(0.0f), 0.45f);
  const Json trim = Material(l.trim, l.trim * 0.15f, 0.45f);
  const Json dark = Material({0.08f, 0.08f, 0.09f}, glm::vec3(0.0f), 0.6f);
  // Cab glass is see-through: the driver's view looks out through it.
  Json glass = Material({0.35f, 0.45f, 0.55f}, {0.02f, 0.04f, 0.06f}, 0.9f);
  // Overrides the colour given to Material with one whose alpha is 0.12; the blend mode makes that
  // alpha count.
  glass["color"] = Rgba({0.35f, 0.45f, 0.55f, 0.12f});
  glass["blend"] = "Transparent";
  // TrainTemplates repaints some parts by path: Body or Boiler, Cab, and Stripe, Running or Band.
  // Renaming one of them here means changing its override there as well.
  switch (shape) {
    case Shape::Diesel:
      // A long hood with the cab at the front.
      e.Child(Visual("Body", {0.0f, 2.2f, -1.5f}, BoxMesh({2.3f, 2.2f, 9.0f}), body));
      e.Child(Visual("Cab", {0.0f, 2.65f, 4.3f}, BoxMesh({2.8f, 3.1f, 3.4f}), body));
      e.Child(Visual("CabRoof", {0.0f, 4.28f, 4.3f}, BoxMesh({2.9f, 0.16f, 3.6f}), dark));
      e.Child(Visual("Stripe", {0.0f, 1.5f, 0.0f}, BoxMesh({2.86f, 0.35f, 12.1f}), trim));
      // The cab's front face is at z = 6.0, so the glass stands 0.01 m ahead of it and is not
      // hidden inside.
      e.Child(Visual("Windscreen", {0.0f, 3.45f, 6.01f}, BoxMesh({2.4f, 0.9f, 0.02f}), glass));
      for (float side : {-1.0f, 1.0f})
        e.Child(Visual(side < 0 ? "SideWindowL" : "SideWindowR", {side * 1.41f, 3.4f, 4.3f}, BoxMesh({0.02f, 0.8f, 1.6f}), glass));
      for (int i = 0; i < 3; ++i)
        e.Child(Visual("Vent" + std::to_string(i), {0.0f, 3.32f, -4.5f + 2.2f * static_cast<float>(i)}, BoxMesh({1.4f, 0.06f, 1.2f}), dark));
      e.Child(Visual("Exhaust", {0.0f, 3.6f, 1.2f}, Cyl(0.18f, 0.6f, 10), dark));
      break;
    case Shape::Steam:
      // Boiler along the engine, smokebox and chimney in front, cab at the back.
      e.Child(Visual("Boiler", {0.0f, 2.6f, 1.0f}, Cyl(1.05f, 8.6f, 20), body).Rot({90.0f, 0.0f, 0.0f}));
      // The boiler ends at z = 5.3 and the smokebox runs from 5.1 to 5.7 with a slightly larger
      // radius, so it covers the joint.
      e.Child(Visual("Smokebox", {0.0f, 2.6f, 5.4f}, Cyl(1.1f, 0.6f, 20), dark).Rot({90.0f, 0.0f, 0.0f}));
      e.Child(Visual("Chimney", {0.0f, 4.1f, 4.4f}, Cyl(0.3f, 1.2f, 12), dark));
      e.Child(Visual("Dome", {0.0f, 3.65f, 1.5f}, Json{{"primitive", "Sphere"}, {"radius", 0.5}, {"segments", 12}, {"rings", 8}}, trim));
      e.Child(Visual("Cab", {0.0f, 2.75f, -4.2f}, BoxMesh({2.8f, 3.3f, 3.4f}), body));
      e.Child(Visual("CabRoof", {0.0f, 4.48f, -4.2f}, BoxMesh({3.0f, 0.16f, 3.8f}), dark));
      e.Child(Visual("Running", {0.0f, 1.45f, 0.0f}, BoxMesh({2.9f, 0.2f, 12.0f}), trim));
      e.Child(Visual("Buffer", {0.0f, 1.3f, 6.05f}, BoxMesh({2.6f, 0.35f, 0.2f}), trim));
      for (float side : {-1.0f, 1.0f})
        e.Child(Visual(side < 0 ? "CabWindowL" : "CabWindowR", {side * 1.41f, 3.5f, -4.2f}, BoxMesh({0.02f, 0.8f, 1.2f}), Glow({1.0f, 0.6f, 0.25f})));
      break;
    case Shape::Electric:
      // A streamlined box with a sloping nose and a pantograph.
      e.Child(Visual("Body", {0.0f, 2.55f, -0.6f}, BoxMesh({2.8f, 3.0f, 10.8f}), body));
      // Carries on from z = 4.8, where the body ends. The section stays the same along the path
      // and the caps close its ends.
      e.Child(Obj("Nose").Shape(Json{{"primitive", "Extrude"},
                                     {"profile", Json::array({V2({-1.4f, 1.05f}), V2({1.4f, 1.05f}), V2({1.4f, 2.9f}), V2({-1.4f, 2.9f})})},
                                     {"path", Json::array({V3({0.0f, 0.0f, 4.8f}), V3({0.0f, 0.0f, 6.1f})})},
                                     {"closed", true},
                                     {"caps", true}},
                                body));
      e.Child(Visual("NoseTop", {0.0f, 3.35f, 5.3f}, BoxMesh({2.7f, 0.9f, 1.2f}), glass).Rot({-35.0f, 0.0f, 0.0f}));
      e.Child(Visual("Band", {0.0f, 2.0f, 0.0f}, BoxMesh({2.86f, 0.4f, 12.1f}), trim));
      e.Child(Visual("RoofBox", {0.0f, 4.15f, -1.0f}, BoxMesh({1.6f, 0.3f, 5.0f}), dark));
      e.Child(Visual("PantographLow", {0.0f, 4.6f, -1.0f}, BoxMesh({0.08f, 0.08f, 2.4f}), dark).Rot({25.0f, 0.0f, 0.0f}));
      e.Child(Visual("PantographHead", {0.0f, 5.1f, -0.2f}, BoxMesh({1.8f, 0.06f, 0.15f}), dark));
      for (float side : {-1.0f, 1.0f})
        e.Child(Visual(side < 0 ? "SideWindowL" : "SideWindowR", {side * 1.41f, 3.3f, 3.8f}, BoxMesh({0.02f, 0.8f, 1.4f}), glass));
      break;
  }
  // Headlamps: glowing glass and the light they throw on the track ahead.
  for (float x : {-0.8f, 0.8f})
    e.Child(Visual(x < 0 ? "HeadlampL" : "HeadlampR", {x, 1.75f, 6.12f}, Json{{"primitive", "Sphere"}, {"radius", 0.16}, {"segments", 10}, {"rings", 6}},
                   Glow({1.0f, 0.97f, 0.85f})));
  // The headlight is a beam along the track, switched with the "Light" button.
  e.Child(Obj("HeadLight").At({0.0f, 2.2f, 6.3f}).Rot({7.0f, 0.0f, 0.0f}).Add(Json{{"type", "Light"}, {"lightType", 0}, {"color", Rgba({1.0f, 0.95f, 0.82f, 1.0f})},
                                                                                  {"intensity", 3.0}, {"range", 70.0}, {"spotAngle", 55.0}}));
  // Follows the cab, which is at the back on the steam engine and at the front on the others.
  e.Child(Obj("CabLight").At({0.0f, 3.6f, shape == Shape::Steam ? -4.2f : 4.3f})
              .Add(Json{{"type", "Light"}, {"color", Rgba({1.0f, 0.85f, 0.6f, 1.0f})}, {"intensity", 0.8}, {"range", 5.0}}));
  lights = {"Engine/HeadLight", "Engine/CabLight"};
  // Camera anchors, moving with the engine.
  const float cabZ = shape == Shape::Steam ? -3.2f : 5.4f;
  // The driver's eye has to stay inside the cab: -3.2 lies in the steam cab, which spans -5.9 to
  // -2.5, and 5.4 in the diesel's, which spans 2.6 to 6.0.
  e.Child(Obj("DriverView").At({0.55f, 3.35f, cabZ}));
  // The free view circles this point at 10 m: behind the engine it looks over the first coach.
  e.Child(Obj("FreeHandDriverView").At({0.0f, 3.0f, 1.0f}));
  const glm::vec3 full(15.0f, 5.5f, -2.0f);
  // Aims 10 m behind the engine's origin, at the front part of the first coach, so the view takes
  // in the train and not just the engine.
  e.Child(Obj("TrainFullView").At(full).Rot(LookEuler(full, {0.0f, 2.0f, -10.0f})));
  for (float side : {-1.0f, 1.0f}) {
    // Over the platform edge ahead of the nose, clear of the passengers walking to the coaches,
    // looking back along the doors.
    const glm::vec3 p(side * 3.1f, 3.5f, 8.5f);
    e.Child(Obj(side < 0 ? "StationViewLeft" : "StationViewRight").At(p).Rot(LookEuler(p, {side * 1.4f, 1.5f, -16.0f})));
  }
  return e;
}

// One locomotive type with its figures. `coaches` fixes how many cars the template holds, and
// every numbered train built on it has the same number.
struct BaseShape {
  Shape shape;
  std::string name;
  int coaches;
  int torque;    // _iConstantForMoveVelocity
  float speed;   // _fMaxSpeedOfTrain
  Livery livery;
};

// The order matters: TrainTemplates picks a base by index modulo three, so Train1 is a diesel,
// Train2 steam, Train3 electric and Train4 a diesel again.
const std::vector<BaseShape>& Bases() {
  static const std::vector<BaseShape> bases{
      {Shape::Diesel, "Trains/Diesel", 1, 420, 110.0f, {{0.72f, 0.12f, 0.08f}, {0.95f, 0.8f, 0.15f}, {0.55f, 0.14f, 0.1f}}},
      {Shape::Steam, "Trains/Steam", 2, 380, 95.0f, {{0.08f, 0.25f, 0.14f}, {0.75f, 0.55f, 0.2f}, {0.35f, 0.12f, 0.08f}}},
      {Shape::Electric, "Trains/Electric", 2, 480, 130.0f, {{0.12f, 0.3f, 0.65f}, {0.92f, 0.92f, 0.95f}, {0.75f, 0.78f, 0.82f}}},
  };
  return bases;
}

// Assembles the train from front to back. The script is put together last because it needs the
// light, door and coach lists that the calls before it fill.
Json BaseTemplate(const BaseShape& b) {
  Obj train("Train");
  std::vector<std::string> lights;
  train.Child(Engine(b.shape, b.livery, lights));
  train.Child(Wheelset("Engine", 0, -4.0f, {0.15f, 0.15f, 0.15f}));
  train.Child(Wheelset("Engine", 1, 4.0f, {0.15f, 0.15f, 0.15f}));
  std::vector<Json> doors;
  std::vector<std::string> left, right, released;
  std::string front = "Engine";
  // Each coach is coupled to the one before it through `front`. With two coaches, Car1 stands at z
  // = -13 with wheelsets at -17 and -9, and Car2 at -26 is joined to Car1.
  for (int i = 1; i <= b.coaches; ++i) {
    const std::string n = "Car" + std::to_string(i);
    const float z = -13.0f * static_cast<float>(i);
    train.Child(Coach(n, z, front, b.livery.coach, doors, left, right));
    train.Child(Wheelset(n, 0, z - 4.0f, {0.15f, 0.15f, 0.15f}));
    train.Child(Wheelset(n, 1, z + 4.0f, {0.15f, 0.15f, 0.15f}));
    // Only coaches enter this list; the engine is not among the bodies in
    // _rigidBodiesToRemoveConsrtrain.
    released.push_back(n);
    front = n;
  }
  auto refs = [](const std::vector<std::string>& paths) {
    Json a = Json::array();
    for (const auto& p : paths) a.push_back(Ref(p));
    return a;
  };
  Json doorRecords = Json::array();
  for (auto& d : doors) doorRecords.push_back(d);
  // The references are paths below the train root. _EngineRigidBody and _scrEngineColliderScript
  // both name "Engine", since that object carries the Rigidbody as well as the
  // TrainCollisionHandler.
  Json t{{"type", "TrainMovementScript"},
         {"_EngineRigidBody", Ref("Engine")},
         {"_iConstantForMoveVelocity", b.torque},
         {"_WheelRigidBodys", refs({"EngineWheels0", "EngineWheels1"})},
         {"_fMaxSpeedOfTrain", Round(b.speed)},
         {"_TrainLights", refs(lights)},
         {"_LeftSideDoorPoints", refs(left)},
         {"_RightSideDoorPoints", refs(right)},
         {"_scrEngineColliderScript", Ref("Engine")},
         {"_CompartmentDoors", doorRecords},
         {"_fDoorOpenXVal", 0.06},
         {"_fDoorOpenZVal", 0.55},
         {"_rigidBodiesToRemoveConsrtrain", refs(released)}};
  train.Add(t);
  return train.json();
}

// Twenty liveries: body, trim and coach colours, and a little more power for later trains.
const std::vector<Livery>& Liveries() {
  // Indexed by train number less one with no range check, so there must be at least as many
  // entries as TrainTemplateNames returns. The first three match the liveries of the bases.
  static const std::vector<Livery> l{
      {{0.72f, 0.12f, 0.08f}, {0.95f, 0.8f, 0.15f}, {0.55f, 0.14f, 0.1f}},   {{0.08f, 0.25f, 0.14f}, {0.75f, 0.55f, 0.2f}, {0.35f, 0.12f, 0.08f}},
      {{0.12f, 0.3f, 0.65f}, {0.92f, 0.92f, 0.95f}, {0.75f, 0.78f, 0.82f}},  {{0.9f, 0.55f, 0.1f}, {0.15f, 0.15f, 0.15f}, {0.3f, 0.3f, 0.32f}},
      {{0.1f, 0.1f, 0.12f}, {0.8f, 0.1f, 0.1f}, {0.5f, 0.1f, 0.1f}},         {{0.85f, 0.85f, 0.85f}, {0.1f, 0.4f, 0.8f}, {0.2f, 0.35f, 0.6f}},
      {{0.2f, 0.5f, 0.25f}, {0.95f, 0.85f, 0.3f}, {0.25f, 0.4f, 0.25f}},     {{0.45f, 0.1f, 0.35f}, {0.9f, 0.75f, 0.9f}, {0.35f, 0.15f, 0.3f}},
      {{0.3f, 0.32f, 0.36f}, {0.95f, 0.6f, 0.1f}, {0.6f, 0.6f, 0.62f}},      {{0.6f, 0.08f, 0.1f}, {0.9f, 0.9f, 0.9f}, {0.8f, 0.78f, 0.7f}},
      {{0.05f, 0.35f, 0.4f}, {0.9f, 0.9f, 0.5f}, {0.1f, 0.3f, 0.35f}},       {{0.75f, 0.65f, 0.1f}, {0.1f, 0.2f, 0.5f}, {0.2f, 0.25f, 0.45f}},
      {{0.15f, 0.15f, 0.45f}, {0.85f, 0.2f, 0.2f}, {0.7f, 0.7f, 0.75f}},     {{0.5f, 0.3f, 0.15f}, {0.85f, 0.75f, 0.5f}, {0.45f, 0.3f, 0.18f}},
      {{0.8f, 0.2f, 0.45f}, {0.95f, 0.95f, 0.95f}, {0.6f, 0.2f, 0.4f}},      {{0.1f, 0.45f, 0.2f}, {0.1f, 0.1f, 0.1f}, {0.8f, 0.8f, 0.75f}},
      {{0.95f, 0.95f, 0.95f}, {0.9f, 0.1f, 0.1f}, {0.9f, 0.9f, 0.9f}},       {{0.25f, 0.2f, 0.5f}, {0.95f, 0.75f, 0.2f}, {0.3f, 0.25f, 0.5f}},
      {{0.55f, 0.55f, 0.1f}, {0.15f, 0.35f, 0.15f}, {0.4f, 0.45f, 0.2f}},    {{0.05f, 0.05f, 0.05f}, {0.95f, 0.8f, 0.2f}, {0.15f, 0.15f, 0.18f}},
  };
  return l;
}

}  // namespace

// The one source of the numbered names: BuildThemeScene offers them to the levels as options, and
// TrainTemplates creates a file for each.
std::vector<std::string> TrainTemplateNames() {
  std::vector<std::string> names;
  for (int i = 1; i <= 20; ++i) names.push_back("Trains/Train" + std::to_string(i));
  return names;
}

// Bases come first, then the numbered trains, then the sparks that each vehicle's collision
// handler refers to.
std::vector<TemplateFile> TrainTemplates() {
  std::vector<TemplateFile> out;
  for (const BaseShape& b : Bases()) out.push_back({b.name, BaseTemplate(b)});
  const auto names = TrainTemplateNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    const BaseShape& b = Bases()[i % Bases().size()];
    const Livery& l = Liveries()[i];
    Json overrides;
    // Power and top speed grow with the index on top of the base's figures. Train5 has i = 4 and a
    // steam base: 380 + 32 = 412 torque and 95 + 4 = 99 speed.
    overrides["TrainMovementScript"] = Json{{"_iConstantForMoveVelocity", b.torque + static_cast<int>(i) * 8},
                                            {"_fMaxSpeedOfTrain", Round(b.speed + static_cast<float>(i))}};
    // The steam engine has a boiler where the others have a body, so the main colour goes to a
    // different part.
    const std::string bodyPath = b.shape == Shape::Steam ? "Engine/Boiler" : "Engine/Body";
    overrides[bodyPath + "/MeshRenderer"] = Json{{"sharedMaterial", Material(l.body, glm::vec3(0.0f), 0.45f)}};
    // The electric engine has no part named Cab, so an override for it would point at nothing.
    if (b.shape != Shape::Electric) overrides["Engine/Cab/MeshRenderer"] = Json{{"sharedMaterial", Material(l.body, glm::vec3(0.0f), 0.45f)}};
    const std::string trimPath = b.shape == Shape::Diesel ? "Engine/Stripe" : b.shape == Shape::Steam ? "Engine/Running" : "Engine/Band";
    overrides[trimPath + "/MeshRenderer"] = Json{{"sharedMaterial", Material(l.trim, l.trim * 0.15f, 0.45f)}};
    // Repaints the coach bodies only; the door leaves keep the shade derived from the base's
    // livery.
    for (int c = 1; c <= b.coaches; ++c)
      overrides["Car" + std::to_string(c) + "/Body/MeshRenderer"] = Json{{"sharedMaterial", Material(l.coach, glm::vec3(0.0f), 0.35f)}};
    // Stores only the base's name and the differences, so a change to a base's geometry carries
    // over to the trains built on it.
    out.push_back({names[i], Json{{"prefab", b.name}, {"name", "Train"}, {"overrides", overrides}}});
  }
  // A single burst: 250 particles a second for 0.4 s makes about 100, below the cap of 120. The
  // end colour has zero alpha, so the sparks fade out rather than vanish.
  Obj sparks("CrashSparks");
  sparks.Add(Json{{"type", "ParticleSystem"},
                  {"looping", false},
                  {"duration", 0.4},
                  {"maxParticles", 120},
                  {"startLifetimeMin", 0.4},
                  {"startLifetimeMax", 0.9},
                  {"startSpeedMin", 3.0},
                  {"startSpeedMax", 8.0},
                  {"startSizeMin", 0.08},
                  {"startSizeMax", 0.2},
                  {"startColor", Rgba({1.0f, 0.8f, 0.3f, 1.0f})},
                  {"endColor", Rgba({1.0f, 0.3f, 0.05f, 0.0f})},
                  {"gravityModifier", 0.6},
                  {"rateOverTime", 250.0},
                  {"shapeAngle", 60.0},
                  {"texture", "particle_spark"}});
  // The name must equal the prefab that VehicleBody gives as _Particle.
  out.push_back({"Effects/CrashSparks", sparks.json()});
  return out;
}

}  // namespace trackbuilder
