#pragma once
// Builds a train from its template under this object: for each vehicle a body (Rigidbody and
// BoxCollider, on an object named after the vehicle), a wheelset per axle (one Rigidbody with exact
// contacts carrying both wheels as SphereColliders, on a HingeJoint to the body about its x axis,
// object named after the vehicle + "Wheels" + axle number), a RailGuide with one anchor
// per axle at the height of the centre of mass, and a BallJoint coupling it to the vehicle in
// front. Vehicle 0 stands at this object's position, the others behind it, coupler to coupler.
//
// The wheelsets turn forwards under a positive torque about their local x axis; wheelset 0 of the
// locomotive is the game's speed probe.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "train/TrainTemplate.h"

class GameObject;
class RailGuide;
class Rigidbody;
class Transform;

// Templates in scene data: an array of vehicles, each an object of the VehicleTemplate fields by
// name ("bodyMass": 20, "axles": [-4, 4], ...); a missing field keeps its default.
template <>
struct FieldCodec<VehicleTemplate> {
  static void Read(const nlohmann::json& j, FieldContext& ctx, VehicleTemplate& out);
};
template <>
struct FieldCodec<TrainTemplate> {
  static void Read(const nlohmann::json& j, FieldContext& ctx, TrainTemplate& out);
};

class TrainBuilder : public Component {
 public:
  TrainTemplate trainTemplate;

  struct Vehicle {
    GameObject* body = nullptr;
    Rigidbody* rigidbody = nullptr;
    RailGuide* guide = nullptr;
    std::vector<Rigidbody*> wheels;  // one wheelset per axle, front axle last (template order)
  };

  // Creates an object named `name` with a TrainBuilder and builds the train.
  static TrainBuilder* Create(const TrainTemplate& t, const glm::vec3& position,
                              const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                              Transform* parent = nullptr, const std::string& name = "Train");

  // Builds once (Awake does it when the template has vehicles).
  void Build();
  bool built() const { return !vehicles_.empty(); }
  const std::vector<Vehicle>& vehicles() const { return vehicles_; }
  std::vector<Rigidbody*> wheels(int vehicle = 0) const;
  std::vector<Rigidbody*> allWheels() const;
  // The crash: every guide lets go (see RailGuide::Release).
  void ReleaseFromRails();
  bool IsOnRails() const;

  void Awake() override;

 private:
  std::vector<Vehicle> vehicles_;
};
