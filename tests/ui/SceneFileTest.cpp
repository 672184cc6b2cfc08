// A popup read from a scene file: the animator's and its elements' fields take the names, curves,
// loops and colours content authors write, and the popup shows and hides as built in code.
#include "WidgetFixture.h"
#include "platform/core/SceneManager.h"
#include "platform/scene/SceneFiles.h"
#include "ui/ButtonAnims.h"
#include "ui/MoveUIBase.h"

namespace widget_test {
namespace {

// Scene state and the file cache are static, so they are cleared around each test. In TearDown
// this happens before the base class resets the engine.
class PopupSceneTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    SceneManager::Reset();
  }
  void TearDown() override {
    SceneManager::Reset();
    SceneFiles::ClearCache();
    WidgetTest::TearDown();
  }
};

TEST_F(PopupSceneTest, AResultsPopupFromASceneFileShowsAndHides) {
  // The file must be installed before the scene can be loaded by name. Both are ASSERTs since
  // everything below dereferences objects from that scene.
  ASSERT_TRUE(SceneFiles::Install(std::string(FERRO_TEST_DATA_DIR) + "/fixtures"));
  ASSERT_TRUE(SceneManager::LoadSceneNow("PopupScene")) << SceneManager::LastError();
  GameObject* star = GameObject::Find("LC_Star1");
  GameObject* title = GameObject::Find("Title");
  GameObject* next = GameObject::Find("NextLevel");
  ASSERT_TRUE(star && title && next);
  MoveUIBase* nextAnim = next->GetComponent<MoveUIBase>();
  EXPECT_EQ(nextAnim->effectType, Ease::spring);
  EXPECT_EQ(nextAnim->loopType, Loop::none);
  EXPECT_FLOAT_EQ(nextAnim->revdelay, 0.1f);
  EXPECT_FLOAT_EQ(nextAnim->_val, 770.0f);
  // The button already waits 800 units left of its rest place, 770 - 800 = -30, before any frame
  // has run.
  EXPECT_FLOAT_EQ(next->transform().Position().x, -30.0f);
  Text* titleText = title->GetComponent<Text>();
  EXPECT_EQ(titleText->color, Color(1, 0.85f, 0.3f, 0));

  Run(kFrame);
  ButtonAnims* popup = GameObject::Find("LevelComplete")->GetComponent<ButtonAnims>();
  // The animator's list is read after one frame, and it holds the star, the title and the button.
  ASSERT_EQ(popup->_buttons.size(), 3u);
  popup->CallAllAnims();
  EXPECT_TRUE(GameObject::Find("LevelComplete/Dim")->GetComponent<Image>()->enabled());
  // The star pops up from its scale of 1 less 0.5, and does so within the call, before the next
  // frame.
  ExpectVec(star->transform().LocalScale(), {0.5f, 0.5f, 1.0f});
  Run(1.0f);
  ExpectVec(star->transform().LocalScale(), {1, 1, 1});
  EXPECT_FLOAT_EQ(next->transform().Position().x, 770.0f);
  EXPECT_EQ(titleText->color, Color(1, 0.85f, 0.3f, 0.9f));

  popup->ReverseAll();
  Run(1.0f);
  // Hiding is a single unit to the left, 770 - 1, although the button came in from 800 away.
  EXPECT_FLOAT_EQ(next->transform().Position().x, 769.0f);
  EXPECT_FLOAT_EQ(titleText->color.a, 0.0f);
  EXPECT_FALSE(GameObject::Find("LevelComplete/Dim")->GetComponent<Image>()->enabled());
}

}  // namespace
}  // namespace widget_test
