// The view through which the autopilot and the level run see the level: what it reads of the
// level's lists when it meets a level, and how it reads a switch's routes.
#include <gtest/gtest.h>

#include "app/autopilot/LevelView.h"
#include "level/LevelFixture.h"
#include "platform/physics/BoxCollider.h"
#include "train/TrackChangeHandler.h"
#include "train/TrainSignalController.h"
#include "train/TriggerPropertiesForTrain.h"

namespace {

using autopilot::LevelView;

class LevelViewTest : public level_test::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    Build();
  }
  static Collider* Box(const std::string& name, GameObject* parent) {
    return Make(name, parent)->AddComponent<BoxCollider>(glm::vec3(1.0f));
  }
  static TrainSignalController* Signal(GameObject* root) {
    GameObject* g = Make("Signal", root);
    g->AddComponent<BoxCollider>(glm::vec3(1.0f))->isTrigger = true;
    auto* s = g->AddComponent<TrainSignalController>();
    s->_trainAlertExitCollider = Box("Exit", root);
    return s;
  }
  static TriggerPropertiesForTrain* Board(GameObject* root, int limit) {
    GameObject* g = Make("Board", root);
    g->AddComponent<BoxCollider>(glm::vec3(1.0f))->isTrigger = true;
    auto* t = g->AddComponent<TriggerPropertiesForTrain>();
    t->mTriggerState = eTRIGGER_STATE::SpeedLimiter;
    t->SpeedLimit = limit;
    return t;
  }
  // The level that is not played: its root is switched off.
  GameObject* OtherLevel() const {
    for (GameObject* root : enabler->levels_all)
      if (root != levelRoot) return root;
    return nullptr;
  }
};

// The watch pairs its per-signal state with the view's signals by place, so a signal that goes
// away must keep its place; and nothing of the level that is not played counts.
TEST_F(LevelViewTest, ReadsTheLevelsListsOnceAndKeepsEverySignalInItsPlace) {
  TrainSignalController* first = Signal(levelRoot);
  TrainSignalController* second = Signal(levelRoot);
  Signal(OtherLevel());
  Board(levelRoot, 15);
  Board(levelRoot, 40)->gameObject().SetActive(false);
  Board(OtherLevel(), 60);
  Collider* lorry = Box("Lorry", levelRoot);
  lorry->gameObject().tag = "Obstacle";
  Box("Car", OtherLevel())->gameObject().tag = "Obstacle";
  Frame();

  LevelView view;
  ASSERT_TRUE(view.Rebind());
  EXPECT_FALSE(view.Rebind());  // the same level controller

  ASSERT_EQ(view.Signals().size(), 2u);
  EXPECT_EQ(view.Signals()[0].exit, first->_trainAlertExitCollider);
  EXPECT_EQ(view.Signals()[0].approach, first->gameObject().GetComponent<BoxCollider>());
  ASSERT_EQ(view.LimitBoards().size(), 1u);
  EXPECT_EQ(view.LimitBoards()[0].limit, 15);
  ASSERT_EQ(view.Obstacles().size(), 1u);
  EXPECT_EQ(view.Obstacles()[0].get(), lorry);

  const Collider* secondExit = second->_trainAlertExitCollider;
  Engine::Get().Destroy(first);
  Frame();
  const std::vector<LevelView::Signal> signals = view.Signals();
  ASSERT_EQ(signals.size(), 2u);
  EXPECT_EQ(signals[0].exit, nullptr);
  EXPECT_EQ(signals[1].exit, secondExit);
}

// A throw switches off the through route's first three pieces and on the whole branch; past the
// last switch, or at one without both routes, there is nothing to choose.
TEST_F(LevelViewTest, ASwitchsRoutesAreTheThroughRoutesFirstThreePiecesAndTheWholeBranch) {
  auto route = [](const std::string& name, int pieces, std::vector<const Collider*>& colliders) {
    GameObject* g = Make(name);
    for (int i = 0; i < pieces; ++i) colliders.push_back(Box(name + std::to_string(i), g));
    return &g->transform();
  };
  std::vector<const Collider*> through, branch;
  auto* handler = Make("Switch")->AddComponent<TrackChangeHandler>();
  handler->_CurrentTrack = route("Through", 5, through);
  handler->_NewTrack = route("Branch", 2, branch);
  auto* unfinished = Make("Unfinished")->AddComponent<TrackChangeHandler>();
  manager->_scrTrackChangeHandlerInOrder = {handler, unfinished};

  manager->mi_DirectionChangeArrayVal = 0;
  const std::optional<LevelView::SwitchRoutes> routes = LevelView::NextSwitchRoutes();
  ASSERT_TRUE(routes);
  EXPECT_EQ(routes->through, std::vector<const Collider*>(through.begin(), through.begin() + 3));
  EXPECT_EQ(routes->branch, branch);
  EXPECT_EQ(LevelView::SwitchesThrown(), 0);

  manager->mi_DirectionChangeArrayVal = 1;
  EXPECT_FALSE(LevelView::NextSwitchRoutes());
  EXPECT_EQ(LevelView::SwitchesThrown(), 1);
  manager->mi_DirectionChangeArrayVal = 2;
  EXPECT_FALSE(LevelView::NextSwitchRoutes());
  EXPECT_EQ(LevelView::SwitchesThrown(), 1);  // the unfinished switch throws nothing
}

}  // namespace
