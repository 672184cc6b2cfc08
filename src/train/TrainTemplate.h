#pragma once
// A train as data: its vehicles, front to back, each with the numbers the builder turns into a
// body, wheels on hinges, rail guides and couplers.
//
// A vehicle's frame has its origin on the rail top under the middle of the vehicle, z forwards
// and y up. Defaults describe a small locomotive that reaches about 30 m/s (speed 180) under full
// power: with the game's maximum wheel spin of 50 rad/s the top speed is wheelRadius x 50.
#include <string>
#include <vector>

#include <glm/glm.hpp>

struct VehicleTemplate {
  std::string name = "Car";                  // object name of the body; the locomotive's is "Engine"
  std::string tag = "Untagged";              // tag of the body object
  glm::vec3 bodySize{2.8f, 3.0f, 12.0f};     // the body's box: width, height, length
  float bodyClearance = 1.0f;                // its underside above the rail top
  float bodyMass = 20.0f;                    // kg
  glm::vec3 centerOfMass{0.0f, 2.5f, 0.0f};  // the guides are anchored at this height
  std::vector<float> axles{-4.0f, 4.0f};     // z of each axle (one guide over each)
  float gauge = 1.5f;                        // between the two wheels of an axle
  float wheelRadius = 0.65f;
  float wheelMass = 1.0f;                    // kg, each wheel (a wheelset weighs two)
  float wheelFriction = 1.0f;
  float wheelMaxAngularVelocity = 50.0f;     // rad/s
  float frontCoupler = 6.5f;                 // z of the coupling point at the front
  float rearCoupler = -6.5f;                 // z of the coupling point at the back
};

struct TrainTemplate {
  std::vector<VehicleTemplate> vehicles;  // [0] is the locomotive
};

// A locomotive ("Engine") and `cars` cars with the default numbers.
TrainTemplate DefaultTrainTemplate(int cars = 1);

// The game's speed reading: the squared speed truncated to a whole number, divided by 5 with
// integer division (a wheel at 30 m/s reads 180).
int TrainSpeedUnits(const glm::vec3& velocity);
