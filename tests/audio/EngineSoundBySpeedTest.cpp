// The brake and the level controller's speed readout together choose the engine clip.
#include <initializer_list>

#include "SoundFixture.h"
#include "train/TrainMovementScript.h"

namespace {

using ::testing::ElementsAre;

TEST_F(SoundTest, BrakingFromFullSpeedChangesTheEngineClipOnlyInTheSlowBand) {
  SoundController* sound = MakeController();
  Engine::Get().BeginBatch();
  auto* level = Engine::Get().CreateObject("GamePlayManager")->AddComponent<GamePlayManager>();
  level->SetEnabled(false);  // its own frame work needs the driving interface; the readout is called here
  auto* train = Engine::Get().CreateObject("Train")->AddComponent<TrainMovementScript>();
  train->SetEnabled(false);
  Engine::Get().EndBatch();

  auto readAt = [&](std::initializer_list<float> speeds) {
    for (float v : speeds) {
      train->m_fTrainSpeed = v;
      level->UpdatedSpeed();
    }
  };
  readAt({0, 20, 60, 80});  // pulling away: slow, then fast
  EXPECT_THAT(Ops("TrainSource"), ElementsAre("Play engine_slow", "Play engine_fast"));

  sound->PlayBreakSound();
  readAt({80, 70, 50});
  EXPECT_THAT(Ops("TrainSource"), ElementsAre("Play engine_slow", "Play engine_fast"));
  readAt({49, 30});
  sound->StopBreakSound();
  readAt({10, 0, 0});
  EXPECT_THAT(Ops("TrainSource"),
              ElementsAre("Play engine_slow", "Play engine_fast", "Play engine_slow", "Play engine_idle"));
  EXPECT_THAT(Ops("BreakSource"), ElementsAre("Play brake", "Stop brake"));
}

}  // namespace
