// One physics step of a level-sized world: a locomotive and four cars running at speed on a 3 km
// loop of track in 5 m pieces, past 200 trigger volumes (argument 4); and of a small one, a
// locomotive and one car on the same track (argument 1). The second argument adds that many
// static boxes of scenery standing beside the line (fences, platforms, buildings), which should
// cost nothing while they stand still. The figure is the time of
// PhysicsSystem::OnFixedStep: syncing transforms, the Bullet substeps, the rail guides, the trigger
// tests and the callbacks.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RailLayout.h"
#include "platform/physics/Rigidbody.h"
#include "train/TrainBuilder.h"

namespace {

class Counter : public Component {
 public:
  int enters = 0;
  void OnTriggerEnter(Collider*) override { ++enters; }
};

struct Level {
  TrainBuilder* train = nullptr;
  Counter* counter = nullptr;
};

// Two 1000 m straights joined by two half circles of 1000/pi m radius: 3 km around.
Level BuildLevel(int cars, int scenery) {
  Engine& e = Engine::Get();
  Engine::Get().Reset();
  Level level;
  GameObject* track = e.CreateObject("Track");
  GameObject* ground = e.CreateObject("Ground");
  ground->transform().SetPosition({0.0f, -1.0f, 0.0f});
  ground->AddComponent<BoxCollider>(glm::vec3(5000.0f, 1.0f, 5000.0f));
  const float radius = 1000.0f / 3.14159265f;
  RailLayout lay(&track->transform(), {0.0f, 0.0f, 0.0f}, 0.0f);
  lay.Straight(1000.0f);
  lay.Curve(radius, 180.0f);
  lay.Straight(1000.0f);
  lay.Curve(radius, 180.0f);

  // 200 volumes, one every 15 m along the two straights, alternately thin, rotated and round.
  GameObject* volumes = e.CreateObject("Triggers");
  for (int i = 0; i < 200; ++i) {
    const bool second = i >= 100;
    const float along = 20.0f + 9.6f * static_cast<float>(i % 100);
    const glm::vec3 p = second ? glm::vec3(2.0f * radius, 2.0f, 1000.0f - along) : glm::vec3(0.0f, 2.0f, along);
    GameObject* v = e.CreateObject("Volume" + std::to_string(i), &volumes->transform());
    v->transform().SetPosition(p);
    v->transform().SetEulerAngles({0.0f, static_cast<float>(i % 3) * 30.0f, 0.0f});
    auto* box = v->AddComponent<BoxCollider>(glm::vec3(6.0f, 4.0f, i % 2 ? 0.2f : 3.0f));
    box->isTrigger = true;
  }
  // Scenery in rows 8 m either side of the first straight, under one parent as a level has it.
  GameObject* props = e.CreateObject("Scenery");
  for (int i = 0; i < scenery; ++i) {
    GameObject* prop = e.CreateObject("Prop" + std::to_string(i), &props->transform());
    const float side = i % 2 ? 8.0f : -8.0f;
    prop->transform().SetPosition({side, 1.0f, 1000.0f * static_cast<float>(i / 2) / static_cast<float>(scenery / 2 + 1)});
    prop->AddComponent<BoxCollider>(glm::vec3(1.0f, 2.0f, 0.3f));
  }
  level.train = TrainBuilder::Create(DefaultTrainTemplate(cars), {0.0f, 0.0f, 80.0f});
  level.counter = level.train->vehicles()[0].body->AddComponent<Counter>();
  return level;
}

void BM_PhysicsStep(benchmark::State& state) {
  Level level = BuildLevel(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  PhysicsSystem& physics = PhysicsSystem::Get();
  const auto wheels = level.train->allWheels();
  Rigidbody* probe = wheels.front();
  // Up to speed before timing.
  for (int i = 0; i < 600; ++i) {
    for (Rigidbody* w : wheels) w->AddRelativeTorque({12.0f, 0.0f, 0.0f});
    physics.OnFixedStep(0.02f);
  }
  for (auto _ : state) {
    if (glm::length(probe->velocity()) < 25.0f)
      for (Rigidbody* w : wheels) w->AddRelativeTorque({12.0f, 0.0f, 0.0f});
    physics.OnFixedStep(0.02f);
  }
  state.counters["speed_m_s"] = glm::length(probe->velocity());
  state.counters["on_rails"] = level.train->IsOnRails() ? 1 : 0;
  state.counters["trigger_enters"] = static_cast<double>(level.counter->enters);
  Engine::Get().Reset();
}
// A fixed number of steps, so every run times the same stretch of the loop.
BENCHMARK(BM_PhysicsStep)
    ->Args({4, 0})
    ->Args({1, 0})
    ->Args({4, 5000})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(6000);

}  // namespace
