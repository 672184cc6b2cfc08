/*
 * Turns a train template into linked physics objects and reads such templates from JSON. Build
 * walks the vehicles from front to back, keeping a running z, and makes for each a body, its
 * wheelsets, a rail guide and a coupling to the vehicle before it. The results collect in
 * vehicles_, which the wheel queries, the rail release and the built() test all read. Build can be
 * reached from Awake, when the template came with the scene, or from Create, which fills the
 * template in first.
 */
#include "train/TrainBuilder.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/physics/BallJoint.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/RailGuide.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

TrainTemplate DefaultTrainTemplate(int cars) {
  TrainTemplate t;
  VehicleTemplate engine;
  engine.name = "Engine";
  t.vehicles.push_back(engine);
  for (int i = 0; i < cars; ++i) {
    VehicleTemplate car;
    car.name = "Car" + std::to_string(i + 1);
    car.bodyMass = 15.0f;
    t.vehicles.push_back(car);
  }
  return t;
}

// Squared speed in whole steps of 5, with no square root: a length of 5 gives 25 / 5 = 5, while a
// length of 3 gives 9 / 5 = 1.
int TrainSpeedUnits(const glm::vec3& v) { return static_cast<int>(std::floor(glm::dot(v, v))) / 5; }

TrainBuilder* TrainBuilder::Create(const TrainTemplate& t, const glm::vec3& position, const glm::quat& rotation,
                                   Transform* parent, const std::string& name) {
  GameObject* root = Engine::Get().CreateObject(name, parent);
  root->transform().SetPosition(position);
  root->transform().SetRotation(rotation);
  // The new component has an empty template, so Awake has nothing to build until the template is
  // assigned below. Should Awake run after that, built() keeps the train from being made twice.
  auto* builder = root->AddComponent<TrainBuilder>();
  builder->trainTemplate = t;
  builder->Build();
  return builder;
}

void TrainBuilder::Awake() {
  if (!trainTemplate.vehicles.empty()) Build();
}

void TrainBuilder::Build() {
  // An empty template leaves built() false, so a later call can still build once vehicles have
  // been filled in.
  if (built()) return;
  Engine& engine = Engine::Get();
  Transform* root = &transform();
  float z = 0.0f;
  for (std::size_t i = 0; i < trainTemplate.vehicles.size(); ++i) {
    const VehicleTemplate& v = trainTemplate.vehicles[i];
    // Places this vehicle so that its front coupler meets the rear coupler of the one ahead. With
    // a rear coupler at -6 and a front coupler at 6, z moves by -12.
    if (i > 0) z += trainTemplate.vehicles[i - 1].rearCoupler - v.frontCoupler;
    Vehicle out;
    out.body = engine.CreateObject(v.name, root);
    out.body->tag = v.tag;
    out.body->transform().SetLocalPosition({0.0f, 0.0f, z});
    RigidbodyDef def;
    def.mass = v.bodyMass;
    def.automaticCenterOfMass = false;
    def.centerOfMass = v.centerOfMass;
    out.rigidbody = out.body->AddComponent<Rigidbody>(def);
    // The box is centred half its height above the clearance, so its underside sits exactly there:
    // clearance 1 and height 3 give a centre at 2.5.
    out.body->AddComponent<BoxCollider>(v.bodySize, glm::vec3(0.0f, v.bodyClearance + 0.5f * v.bodySize.y, 0.0f));

    int k = 0;
    for (float axle : v.axles) {
      // A wheelset: both wheels of an axle on one body, as on a real train; half the bodies and
      // hinges of loose wheels, and the axle cannot twist.
      GameObject* w = engine.CreateObject(v.name + "Wheels" + std::to_string(k++), root);
      // Wheelsets are children of the train root, not of the body, so the vehicle's z must be
      // added to the axle offset. A centre one radius up puts the bottom of the wheels at y = 0.
      w->transform().SetLocalPosition({0.0f, v.wheelRadius, z + axle});
      RigidbodyDef wd;
      // One body stands for two wheels, hence twice the mass of a single one.
      wd.mass = 2.0f * v.wheelMass;
      wd.maxAngularVelocity = v.wheelMaxAngularVelocity;
      wd.exactContacts = true;
      auto* rb = w->AddComponent<Rigidbody>(wd);
      for (float side : {-0.5f, 0.5f}) {
        auto* sphere = w->AddComponent<SphereCollider>(v.wheelRadius, glm::vec3(side * v.gauge, 0.0f, 0.0f));
        sphere->friction = v.wheelFriction;
      }
      auto* hinge = w->AddComponent<HingeJoint>();
      hinge->connectedBody = out.rigidbody;
      hinge->axis = {1.0f, 0.0f, 0.0f};
      out.wheels.push_back(rb);
    }
    out.guide = out.body->AddComponent<RailGuide>();
    // Anchors follow the order of the axles, the same order in which the loop above filled the
    // wheels.
    for (float axle : v.axles) out.guide->anchors.push_back({0.0f, v.centerOfMass.y, axle});
    out.guide->wheels = out.wheels;
    if (i > 0) {
      auto* coupler = out.body->AddComponent<BallJoint>();
      // The current vehicle joins vehicles_ only at the end of the loop body, so back() is still
      // the one in front.
      coupler->connectedBody = vehicles_.back().rigidbody;
      coupler->anchor = {0.0f, v.centerOfMass.y, v.frontCoupler};
    }
    vehicles_.push_back(std::move(out));
  }
}

std::vector<Rigidbody*> TrainBuilder::wheels(int vehicle) const {
  // An index out of range, or a train not yet built, gives an empty list.
  if (vehicle < 0 || static_cast<std::size_t>(vehicle) >= vehicles_.size()) return {};
  return vehicles_[static_cast<std::size_t>(vehicle)].wheels;
}

std::vector<Rigidbody*> TrainBuilder::allWheels() const {
  std::vector<Rigidbody*> out;
  for (const Vehicle& v : vehicles_) out.insert(out.end(), v.wheels.begin(), v.wheels.end());
  return out;
}

void TrainBuilder::ReleaseFromRails() {
  for (const Vehicle& v : vehicles_) v.guide->Release();
}

// True while at least one guide still holds; a train without vehicles is not on rails.
bool TrainBuilder::IsOnRails() const {
  for (const Vehicle& v : vehicles_)
    if (v.guide->IsOnRails()) return true;
  return false;
}

void FieldCodec<VehicleTemplate>::Read(const nlohmann::json& j, FieldContext& ctx, VehicleTemplate& out) {
  if (!j.is_object()) {
    ctx.Error("a vehicle must be an object of named values");
    return;
  }
  // The type of the field picks its codec, and a missing key leaves the value already in it.
  auto read = [&](const char* key, auto& field) {
    if (j.contains(key)) FieldCodec<std::decay_t<decltype(field)>>::Read(j.at(key), ctx, field);
  };
  read("name", out.name);
  read("tag", out.tag);
  read("bodySize", out.bodySize);
  read("bodyClearance", out.bodyClearance);
  read("bodyMass", out.bodyMass);
  read("centerOfMass", out.centerOfMass);
  read("axles", out.axles);
  read("gauge", out.gauge);
  read("wheelRadius", out.wheelRadius);
  read("wheelMass", out.wheelMass);
  read("wheelFriction", out.wheelFriction);
  read("wheelMaxAngularVelocity", out.wheelMaxAngularVelocity);
  read("frontCoupler", out.frontCoupler);
  read("rearCoupler", out.rearCoupler);
}

void FieldCodec<TrainTemplate>::Read(const nlohmann::json& j, FieldContext& ctx, TrainTemplate& out) {
  FieldCodec<std::vector<VehicleTemplate>>::Read(j, ctx, out.vehicles);
}

FERRO_COMPONENT(TrainBuilder) { type.Field("trainTemplate", &TrainBuilder::trainTemplate); }
