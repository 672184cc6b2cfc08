// The tutorial panel: which parts show for each step, and the hand's animations stopping.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/GlobalVariables.h"
#include "tutorial/InstructionHandler.h"

namespace {

// Builds a small canvas with the text, background, OK button, hand and translucent layer that the
// tutorial handler works on, then checks the handler through its public calls. Everything is made
// inside one engine batch, so _transpTexture is assigned before the batch closes. The tests drive
// the handler by writing the global step and game state and calling ChangeInstructionState, or by
// starting a tween on the hand and calling DeleteAllTweenScripts. Those globals outlive the engine
// reset, so the fixture saves them and puts them back.
class InstructionHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Get().Reset();
    Engine& e = Engine::Get();
    e.BeginBatch();
    GameObject* canvas = e.CreateObject("GamePlayUICanvas");
    canvas->AddComponent<Canvas>();
    text = e.CreateObject("InstructionText", &canvas->transform())->AddComponent<Text>();
    bg = e.CreateObject("InsBG", &canvas->transform())->AddComponent<Image>();
    ok = e.CreateObject("InsOkButton", &canvas->transform())->AddComponent<Image>();
    GameObject* hand = e.CreateObject("Hand", &canvas->transform());
    handImage = hand->AddComponent<Image>();
    handler = hand->AddComponent<InstructionHandler>();
    layer = e.CreateObject("Translucent", &canvas->transform())->AddComponent<Image>();
    handler->_transpTexture = layer;
    e.EndBatch();
  }
  void TearDown() override {
    Engine::Get().Reset();
    GlobalVariables::mInsState = savedState_;
    GlobalVariables::mGameState = savedGame_;
  }

  Text* text = nullptr;
  Image *bg = nullptr, *ok = nullptr, *handImage = nullptr, *layer = nullptr;
  InstructionHandler* handler = nullptr;

 private:
  // Member initialisers run when the fixture is constructed, before SetUp and the test body, so
  // these hold the values from before the test touched them.
  e_INSTRUCTION_STATE savedState_ = GlobalVariables::mInsState;
  eGAME_STATE savedGame_ = GlobalVariables::mGameState;
};

TEST_F(InstructionHandlerTest, FindsItsPartsByName) {
  EXPECT_EQ(InstructionHandler::Instance.get(), handler);
  EXPECT_EQ(handler->_insText, text);
  EXPECT_EQ(handler->_insTexture, bg);
  EXPECT_EQ(handler->_insOkButton, ok);
  EXPECT_EQ(handler->_insHandTexture, handImage);
}

TEST_F(InstructionHandlerTest, PanelShowsForAStepWithTheOkButtonOnlyWhereItAnswers) {
  using S = e_INSTRUCTION_STATE;
  struct Case {
    S step;
    eGAME_STATE game;
    bool panel;
    bool okButton;
  };
  const Case cases[] = {
      {S::NoInstruction, eGAME_STATE::GamePlay, false, false},
      {S::Accelration, eGAME_STATE::GamePlay, true, false},
      {S::CameraButton, eGAME_STATE::GamePlay, true, false},
      {S::Break, eGAME_STATE::GamePlay, true, false},
      {S::Break, eGAME_STATE::Instruction, true, true},
      {S::Speed, eGAME_STATE::GamePlay, true, true},
      {S::Horn, eGAME_STATE::Instruction, true, true},
  };
  // One handler serves all the rows without a reset, so a row starts from whatever the previous
  // one left enabled. The two Break rows differ only in game state, which alone decides the OK
  // button there.
  for (const Case& c : cases) {
    GlobalVariables::mInsState = c.step;
    GlobalVariables::mGameState = c.game;
    handler->ChangeInstructionState();
    EXPECT_EQ(bg->enabled(), c.panel) << static_cast<int>(c.step);
    EXPECT_EQ(layer->enabled(), c.panel) << static_cast<int>(c.step);
    EXPECT_EQ(ok->enabled(), c.okButton) << static_cast<int>(c.step);
  }
}

TEST_F(InstructionHandlerTest, StoppingTheHandsAnimationsRestoresItsScale) {
  GameObject& hand = handler->gameObject();
  Tween::ScaleTo(&hand, {.scale = glm::vec3(1.4f), .time = 1.0f});
  for (int i = 0; i < 10; ++i) Engine::Get().Frame(0.02f);
  // Ten frames cover 0.2 s of the one-second tween. Without a scale that has really moved, the
  // check for 1 below would pass even if nothing were restored.
  ASSERT_NE(hand.transform().LocalScale().x, 1.0f);
  handler->DeleteAllTweenScripts();
  EXPECT_EQ(Tween::Count(&hand), 0);
  EXPECT_EQ(hand.transform().LocalScale(), glm::vec3(1.0f));

  // Without running animations the scale is left as it is.
  hand.transform().SetLocalScale(glm::vec3(2.0f));
  // The reset to 1 depends on there having been a tween to stop; a plain call must not overwrite a
  // scale set by other means.
  handler->DeleteAllTweenScripts();
  EXPECT_EQ(hand.transform().LocalScale(), glm::vec3(2.0f));
}

}  // namespace
