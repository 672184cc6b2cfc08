// Trigger volumes: enter and exit exactly once per pass, on the step the shapes start and stop
// overlapping, reported to both objects.
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/SphereCollider.h"

namespace {

int gStep = 0;

// Logs "enter <other> @<step>" / "exit <other> @<step>".
class TriggerLog : public Component {
 public:
  std::vector<std::string> events;
  void OnTriggerEnter(Collider* other) override { Add("enter", other); }
  void OnTriggerExit(Collider* other) override { Add("exit", other); }

 private:
  void Add(const char* what, Collider* other) {
    events.push_back(std::string(what) + " " + other->gameObject().name + " @" + std::to_string(gStep));
  }
};

}  // namespace

class TriggerTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    gStep = 0;
  }

  static void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      ++gStep;
      Steps(1);
    }
  }

  // A 1 m cube floating (no gravity, no drag) at `position`, moving at `velocity`.
  static Rigidbody* Mover(const glm::vec3& position, const glm::vec3& velocity) {
    GameObject* g = Box("Mover", position, glm::vec3(1.0f));
    RigidbodyDef def;
    def.useGravity = false;
    def.angularDrag = 0.0f;
    auto* rb = g->AddComponent<Rigidbody>(def);
    rb->SetVelocity(velocity);
    return rb;
  }

  static TriggerLog* Volume(Collider* c) {
    c->isTrigger = true;
    return c->gameObject().AddComponent<TriggerLog>();
  }
};

TEST_F(TriggerTest, ThinRotatedAndRoundVolumesReportOnePassOnTheRightSteps) {
  // The cube's centre is at z = 0.2 x step; boundaries fall between steps.
  Rigidbody* mover = Mover({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 10.0f});
  auto* moverLog = mover->gameObject().AddComponent<TriggerLog>();
  // Thin: faces at z 5.05 and 5.15. Front reaches 5.05 after step 22.75, back leaves 5.15 after 28.25.
  TriggerLog* thin = Volume(Box("Thin", {0.0f, 1.0f, 5.1f}, {4.0f, 4.0f, 0.1f})->GetComponent<Collider>());
  // A slab turned 45 degrees: overlapping while the centre is within 1.1414 of z = 10.
  GameObject* turned = Box("Turned", {0.0f, 1.0f, 10.0f}, {8.0f, 4.0f, 0.2f});
  turned->transform().SetEulerAngles({0.0f, 45.0f, 0.0f});
  TriggerLog* rotated = Volume(turned->GetComponent<Collider>());
  // A ball of radius 1 at z = 30: touched from centre z 28.5 to 31.5.
  GameObject* ball = Engine::Get().CreateObject("Ball");
  ball->transform().SetPosition({0.0f, 1.0f, 30.0f});
  TriggerLog* round = Volume(ball->AddComponent<SphereCollider>(1.0f));

  Step(170);
  EXPECT_EQ(thin->events, (std::vector<std::string>{"enter Mover @23", "exit Mover @29"}));
  EXPECT_EQ(rotated->events, (std::vector<std::string>{"enter Mover @45", "exit Mover @56"}));
  EXPECT_EQ(round->events, (std::vector<std::string>{"enter Mover @143", "exit Mover @158"}));
  EXPECT_EQ(moverLog->events,
            (std::vector<std::string>{"enter Thin @23", "exit Thin @29", "enter Turned @45", "exit Turned @56",
                                      "enter Ball @143", "exit Ball @158"}));
}

TEST_F(TriggerTest, TouchingOnlyTheBoundingBoxIsNoEntry) {
  // A long thin slab on the diagonal: its bounding box is a 5.8 m square, mostly empty. The cube
  // rests in the empty corner.
  GameObject* slab = Box("Slab", {0.0f, 1.0f, 0.0f}, {8.0f, 2.0f, 0.2f});
  slab->transform().SetEulerAngles({0.0f, 45.0f, 0.0f});
  TriggerLog* log = Volume(slab->GetComponent<Collider>());
  Mover({2.2f, 1.0f, 2.2f}, glm::vec3(0.0f));
  Step(5);
  EXPECT_TRUE(log->events.empty());
}

TEST_F(TriggerTest, SwitchingACollider) {
  struct Case {
    const char* name;
    bool switchVolume;  // else the mover's collider
  };
  for (const Case c : {Case{"volume", true}, Case{"mover", false}}) {
    Engine::Get().Reset();
    gStep = 0;
    TriggerLog* log = Volume(Box("Zone", {0.0f, 1.0f, 0.0f}, {4.0f, 4.0f, 4.0f})->GetComponent<Collider>());
    Rigidbody* mover = Mover({0.0f, 1.0f, 0.0f}, glm::vec3(0.0f));
    Collider* switched = c.switchVolume ? log->GetComponent<Collider>() : mover->GetComponent<Collider>();
    Step();
    switched->SetEnabled(false);  // inside: no exit
    Step(3);
    switched->SetEnabled(true);  // still inside: a new entry
    Step(2);
    EXPECT_EQ(log->events, (std::vector<std::string>{"enter Mover @1", "enter Mover @5"})) << c.name;
  }
}

TEST_F(TriggerTest, DeactivatedMoverLeavesSilentlyAndReentersOnReturn) {
  TriggerLog* log = Volume(Box("Zone", {0.0f, 1.0f, 0.0f}, {4.0f, 4.0f, 4.0f})->GetComponent<Collider>());
  Rigidbody* mover = Mover({0.0f, 1.0f, 0.0f}, glm::vec3(0.0f));
  Step();
  mover->gameObject().SetActive(false);
  Step(2);
  mover->gameObject().SetActive(true);
  Step();
  EXPECT_EQ(log->events, (std::vector<std::string>{"enter Mover @1", "enter Mover @4"}));
}
