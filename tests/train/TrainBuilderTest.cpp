// Trains as data: a template read from scene data becomes bodies, wheelsets, guides and couplers.
#include <nlohmann/json.hpp>

#include "platform/core/Registry.h"
#include "platform/physics/BallJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/physics/RailGuide.h"
#include "train/TrainBuilder.h"

namespace {

// Gathers field errors in a list so the test can count them. Object and prefab references are
// dropped: the resolver never calls its callback and no prefab is handed out, which is enough as
// the templates here contain plain values only.
class Context : public FieldContext {
 public:
  std::vector<std::string> errors;
  void Error(const std::string& m) override { errors.push_back(m); }
  void ResolveObject(const nlohmann::json&, std::function<void(GameObject*)>) override {}
  std::shared_ptr<Prefab> ResolvePrefab(const nlohmann::json&) override { return nullptr; }
};

}  // namespace

class TrainBuilderTest : public PhysicsTest {};

TEST_F(TrainBuilderTest, BuildsTheVehiclesOfATemplateFromSceneData) {
  const nlohmann::json data = nlohmann::json::parse(R"([
    {"name": "Engine", "tag": "Player", "bodyMass": 30, "axles": [-3, 0, 3], "wheelRadius": 0.5,
     "frontCoupler": 5, "rearCoupler": -5},
    {"name": "Wagon", "bodyMass": 10, "frontCoupler": 6}
  ])");
  Engine::Get().BeginBatch();
  GameObject* root = Engine::Get().CreateObject("Train");
  auto* builder = root->AddComponent<TrainBuilder>();
  Context ctx;
  // The template goes in through the registered field's setter, and before EndBatch; set later, it
  // would miss the Awake that builds the vehicles.
  ComponentRegistry::Get().Find("TrainBuilder")->FindField("trainTemplate")->set(*builder, data, ctx);
  Engine::Get().EndBatch();  // Awake builds it
  ASSERT_TRUE(ctx.errors.empty());
  ASSERT_EQ(builder->vehicles().size(), 2u);

  const auto& engine = builder->vehicles()[0];
  EXPECT_EQ(engine.body->name, "Engine");
  EXPECT_EQ(engine.body->tag, "Player");
  EXPECT_EQ(engine.rigidbody->mass, 30.0f);
  EXPECT_EQ(engine.wheels.size(), 3u) << "a wheelset per axle";
  EXPECT_EQ(engine.guide->anchors.size(), 3u);
  EXPECT_EQ(engine.guide->anchors[1], glm::vec3(0.0f, 2.5f, 0.0f)) << "at the height of the centre of mass";
  // Axle -3 gives z and the wheel radius 0.5 gives the height, so the wheel touches y 0.
  EXPECT_EQ(engine.wheels[0]->transform().Position(), glm::vec3(0.0f, 0.5f, -3.0f));
  EXPECT_EQ(engine.wheels[0]->gameObject().GetComponents<Collider>().size(), 2u) << "two wheels";
  EXPECT_EQ(engine.wheels[0]->GetComponent<HingeJoint>()->connectedBody, engine.rigidbody);

  const auto& wagon = builder->vehicles()[1];
  EXPECT_EQ(wagon.rigidbody->mass, 10.0f);
  EXPECT_EQ(wagon.wheels.size(), 2u) << "a missing value keeps its default";
  // Coupled: the wagon's front coupler (z 6) meets the engine's rear one (z -5).
  EXPECT_EQ(wagon.body->transform().Position().z, -11.0f);
  // The following vehicle carries the joint, so the leading engine has none.
  auto* coupler = wagon.body->GetComponent<BallJoint>();
  ASSERT_NE(coupler, nullptr);
  EXPECT_EQ(coupler->connectedBody, engine.rigidbody);
  EXPECT_EQ(engine.body->GetComponent<BallJoint>(), nullptr);

  // A vehicle that is not a set of named values is reported, not guessed at.
  TrainTemplate broken;
  ctx.errors.clear();
  // The array itself is fine but its element is a number, and that one element gives exactly one
  // error.
  FieldCodec<TrainTemplate>::Read(nlohmann::json::parse("[42]"), ctx, broken);
  EXPECT_EQ(ctx.errors.size(), 1u);
}

TEST(TrainSpeedUnitsTest, SquaredSpeedTruncatedThenDividedByFive) {
  struct Case {
    glm::vec3 velocity;
    int units;
  };
  // For (3, 0.3, 0.9) the squared speed is 9 + 0.09 + 0.81 = 9.9, cut to 9, and 9 / 5 gives 1;
  // rounding to 10 would give 2. Direction has no effect: -30 squares to 900 and gives 180.
  for (const Case& c : {Case{{0, 0, 0}, 0}, Case{{0, 0, 2.2f}, 0}, Case{{3, 0.3f, 0.9f}, 1}, Case{{15, 5, 0}, 50},
                        Case{{0, 0, -30}, 180}}) {
    EXPECT_EQ(TrainSpeedUnits(c.velocity), c.units) << glm::length(c.velocity);
  }
}
