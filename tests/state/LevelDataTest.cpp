#include "state/LevelData.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace {

struct Shares {
  int maximum, one, two;
};

// Single precision matters: 0.85f is slightly above 0.85, and a double product would ceil
// 100 x 0.85 to 86 and 20 x 0.85 to 18.
const Shares kShares[] = {
    {7, 4, 6},  // 3.5 -> 4, 5.95 -> 6
    {0, 0, 0},       {1, 1, 1},       {20, 10, 17},      {100, 50, 85},
    {999, 500, 850}, {1000, 500, 850}, {2500, 1250, 2125},
};

TEST(LevelDataTest, RewardsAndThresholdsInSinglePrecision) {
  for (const Shares& s : kShares) {
    SCOPED_TRACE(s.maximum);
    LevelData data;
    data._iMaximumRewards = s.maximum;
    data._iMaximumXPToGainForRewards = s.maximum;
    data.CalculateRewardsForLevel();
    EXPECT_EQ(data.mi_CoinReward1, s.one);
    EXPECT_EQ(data.mi_CoinReward2, s.two);
    EXPECT_EQ(data.mi_CoinReward3, s.maximum);
    EXPECT_EQ(data.mi_XPRequired1, s.one);
    EXPECT_EQ(data.mi_XPRequired2, s.two);
    EXPECT_EQ(data.mi_XPRequired3, s.maximum);
  }
}

// Resolves nothing; collects errors.
struct Context : FieldContext {
  std::vector<std::string> errors;
  void Error(const std::string& message) override { errors.push_back(message); }
  void ResolveObject(const nlohmann::json&, std::function<void(GameObject*)> assign) override { assign(nullptr); }
  std::shared_ptr<Prefab> ResolvePrefab(const nlohmann::json&) override { return nullptr; }
};

// As a scene file would make it: fields set inside the load's batch, then Awake derives the rest
// before any other component of the scene runs.
TEST(LevelDataTest, SceneFieldsAreSetByNameAndDerivedWhenCreated) {
  Engine::Get().Reset();
  const TypeInfo* type = ComponentRegistry::Get().Find("LevelData");
  ASSERT_NE(type, nullptr);

  const nlohmann::json values = {{"mi_Level", 12},
                                 {"mi_NoOfStops", 3},
                                 {"mf_TimeInSec", {120, 95, 140}},
                                 {"_iMaximumRewards", 1000},
                                 {"_iMaximumXPToGainForRewards", 2500}};
  Engine::Get().BeginBatch();
  GameObject* object = Engine::Get().CreateObject("LevelData");
  Component* component = object->AddComponent("LevelData");
  ASSERT_NE(component, nullptr);
  Context context;
  for (const auto& [name, value] : values.items()) {
    const FieldInfo* field = type->FindField(name);
    ASSERT_NE(field, nullptr) << name;
    field->set(*component, value, context);
  }
  auto* data = object->GetComponent<LevelData>();
  EXPECT_EQ(data->mi_CoinReward3, 0);  // not derived before Awake
  Engine::Get().EndBatch();

  EXPECT_TRUE(context.errors.empty());
  EXPECT_EQ(data->mi_Level, 12);
  EXPECT_EQ(data->mi_NoOfStops, 3);
  EXPECT_EQ(data->mf_TimeInSec, (std::vector<std::int32_t>{120, 95, 140}));
  EXPECT_EQ(data->mi_CoinReward1, 500);
  EXPECT_EQ(data->mi_CoinReward2, 850);
  EXPECT_EQ(data->mi_CoinReward3, 1000);
  EXPECT_EQ(data->mi_XPRequired1, 1250);
  EXPECT_EQ(data->mi_XPRequired2, 2125);
  EXPECT_EQ(data->mi_XPRequired3, 2500);
  // The derived values are not scene data.
  EXPECT_EQ(type->FindField("mi_CoinReward1"), nullptr);
  Engine::Get().Reset();
}

}  // namespace
