/*
 * Drives CharacterAnimSelector, CharacterAnimator and StationPointAnimation on bare objects next
 * to an Animator or an Image, and checks what reaches those after some frames. The two character
 * components work alike: the test sets pose flags, raises a change flag, and runs a frame in which
 * the poses go to the Animator and the change flag drops. The selector keeps its pose flags
 * afterwards, while CharacterAnimator clears its own.
 */
#include <string>
#include <vector>

#include "TrainTestSupport.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "train/CharacterAnimSelector.h"
#include "train/CharacterAnimator.h"
#include "train/StationPointAnimation.h"

namespace {
const std::vector<std::string> kSelectorParameters = {
    "WithGun", "ClimbingRope", "Dancing", "Sitting", "PsycoRun", "TalkingOnPhone", "GirlTalking",
    "TellingSecret", "SittingOnRoad", "Yelling", "Hanging", "Run", "Walk", "Dead", "Idle", "Crouch",
    "Shoot", "SlowRun", "NormalWalk"};
}  // namespace

class PassengerAnimationTest : public TrainTest {};

TEST_F(PassengerAnimationTest, WalkingToTheTrainSwitchesEveryOtherPoseOffInOneFrame) {
  GameObject* g = Engine::Get().CreateObject("Passenger");
  auto* animator = g->AddComponent<Animator>();
  for (const std::string& p : kSelectorParameters) animator->parameters.push_back({p, false});
  auto* selector = g->AddComponent<CharacterAnimSelector>();
  selector->dancing = selector->sitOnRoad = selector->walkWithGun = true;
  selector->_changeState = true;
  Frames(1);
  EXPECT_TRUE(animator->GetBool("Dancing"));
  EXPECT_TRUE(animator->GetBool("SittingOnRoad"));
  EXPECT_TRUE(animator->GetBool("WithGun"));
  EXPECT_FALSE(selector->_changeState);
  EXPECT_TRUE(selector->dancing);  // flags stay as applied

  // What the station does: all off, then walk, NormalWalk and _changeState.
  selector->SetAllStateFalse();
  // The change flag has to be raised again, since the earlier frame consumed it. SetAllStateFalse
  // comes first, or dancing, sitOnRoad and walkWithGun would still be set and go out along with
  // the walk.
  selector->walk = selector->NormalWalk = selector->_changeState = true;
  Frames(1);
  for (const std::string& p : kSelectorParameters)
    EXPECT_EQ(animator->GetBool(p), p == "Walk" || p == "NormalWalk") << p;
}

TEST_F(PassengerAnimationTest, NothingIsPushedUntilAsked) {
  GameObject* g = Engine::Get().CreateObject("Passenger");
  auto* animator = g->AddComponent<Animator>();
  auto* selector = g->AddComponent<CharacterAnimSelector>();
  // _changeState stays false here, so run alone must not reach the Animator, even though the
  // selector has found it by then.
  selector->run = true;
  Frames(2);
  EXPECT_FALSE(animator->GetBool("Run"));
  EXPECT_EQ(selector->_animator, animator);
}

TEST_F(PassengerAnimationTest, SimpleCharacterKeepsTheFirstSetPose) {
  struct Case {
    bool walk, idle, run, sit, drive;
    const char* kept;  // nullptr: none
  };
  // Most rows set competing flags: walk with sit keeps Walk, idle with run and drive keeps Run,
  // and idle loses to both Sit and Drive. With no flag set, all five poses end up off.
  const Case cases[] = {
      {true, false, false, true, false, "Walk"},  {false, true, true, false, true, "Run"},
      {false, true, false, true, true, "Sit"},    {false, true, false, false, true, "Drive"},
      {false, true, false, false, false, "Idle"}, {false, false, false, false, false, nullptr},
  };
  GameObject* g = Engine::Get().CreateObject("Driver");
  auto* animator = g->AddComponent<Animator>();
  auto* character = g->AddComponent<CharacterAnimator>();
  for (const Case& c : cases) {
    // All five start true, so a pose reading false afterwards was switched off by this row, not
    // left over from the one before.
    for (const char* p : {"Idle", "Walk", "Run", "Sit", "Drive"}) animator->SetBool(p, true);
    character->walk = c.walk;
    character->idle = c.idle;
    character->run = c.run;
    character->sit = c.sit;
    character->drive = c.drive;
    character->changeState = true;
    Frames(1);
    for (const char* p : {"Idle", "Walk", "Run", "Sit", "Drive"})
      EXPECT_EQ(animator->GetBool(p), c.kept && std::string(c.kept) == p) << p;
    EXPECT_FALSE(character->walk || character->idle || character->run || character->sit || character->drive);
    EXPECT_FALSE(character->changeState);
  }
}

TEST_F(PassengerAnimationTest, LatestEnabledCharacterIsKnownUntilDisabled) {
  auto* first = Engine::Get().CreateObject("A")->AddComponent<CharacterAnimator>();
  auto* second = Engine::Get().CreateObject("B")->AddComponent<CharacterAnimator>();
  EXPECT_EQ(CharacterAnimator::_characterAnim.get(), first);  // only taken when none is set
  first->SetEnabled(false);
  EXPECT_EQ(CharacterAnimator::_characterAnim.get(), nullptr);
  // second was already enabled while first held the slot, so it needs a fresh enable to claim it
  // now that the slot is empty.
  second->SetEnabled(false);
  second->SetEnabled(true);
  EXPECT_EQ(CharacterAnimator::_characterAnim.get(), second);
}

TEST_F(PassengerAnimationTest, StationMarkerPulsesToItsColourAndBack) {
  GameObject* g = Engine::Get().CreateObject("StationPoint");
  auto* image = g->AddComponent<Image>();
  image->color = Color::White();
  auto* marker = g->AddComponent<StationPointAnimation>();
  marker->_ToColor = Color(0.0f, 1.0f, 0.0f, 1.0f);
  marker->_Time = 1.0f;
  Frames(51);  // one leg
  EXPECT_NEAR(image->color.r, 0.0f, 0.05f);
  Frames(50);  // and back
  EXPECT_NEAR(image->color.r, 1.0f, 0.05f);
  // A leg takes about 50 frames, so 25 more end midway, with red near 0.5.
  Frames(25);
  EXPECT_NEAR(image->color.r, 0.5f, 0.1f);
}
