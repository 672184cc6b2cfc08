// Every button name in every game state, by both routes: the names a state acts on do what the
// popups promise (click, advert, scene to load, next state), and every other name changes nothing
// at all. The scene is rebuilt for each press, so one press cannot hide behind another.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "level/LevelButtons.h"
#include "platform/system/Application.h"
#include "state/SavedProgress.h"

namespace {

using level_test::LevelTest;

// The two entry points that Press can use: Controller calls manager->OnButtonClick, Canvas calls
// enabler->OnButtonClick. The same name can have different effects on each, so each press is tried
// on both.
enum class Route { Controller, Canvas };

// The game state a press happens in; the exit popup twice, as its buttons depend on its opener.
enum class Context {
  // A new enumerator also needs an entry in kContexts, a case in Prepare and a case in StateOf.
  // The walk's failure trace prints the plain number, counted from 0, so "context 5" is
  // ExitFromDriving.
  GamePlay, LevelComplete, LevelFailed, Pause, Instruction, ExitFromDriving, ExitFromResult, Share, Rate,
  InitialDelay, Station, Crash, ShareTrain, None,
};
// Written out by hand, as an enum cannot be iterated. A context left out here is never pressed in,
// and if kActs has rows for it, the walk's final count falls short.
constexpr Context kContexts[] = {
    Context::GamePlay, Context::LevelComplete, Context::LevelFailed, Context::Pause, Context::Instruction,
    Context::ExitFromDriving, Context::ExitFromResult, Context::Share, Context::Rate, Context::InitialDelay,
    Context::Station, Context::Crash, Context::ShareTrain, Context::None,
};
// "Unbound" stands in no row of kActs, so it must change nothing in any context. A name used in
// kActs has to be listed here too, or its row is never met.
const char* const kNames[] = {
    "CameraButton", "Horn", "InsOkButton", "PauseButton", "Light", "KolbrinBackButton", "NextLevel", "Retry",
    "Home", "Share", "WatchVideo", "MoreGames", "Resume", "Sound", "Halt", "PlayOn", "Exit", "Later", "Rate",
    "Cancel", "Unbound",
};

// What a press can be seen to do: everything a button of the driving scene may touch.
struct Seen {
  eGAME_STATE state{};
  float timeScale = 1.0f;
  std::string sceneToLoad;
  std::size_t clicks = 0;
  int interstitials = 0;
  int rewarded = 0;
  std::int32_t view = 0;
  bool lights = false;
  bool inPlayArea = false;
  std::int32_t xp = 0;
  bool muted = false;
  std::int32_t rated = 0, declined = 0;
  std::int32_t level = 0;
  e_INSTRUCTION_STATE step{};
  // Filled by Look in a fixed order: the HUD canvas first, then the six popups.
  std::vector<bool> layers;
  std::size_t urls = 0;
  // Compares every member, so a new field takes part by itself, but it detects nothing until Look
  // fills it in.
  bool operator==(const Seen&) const = default;
};

// The acting presses, at level 12 outside the tutorial (the tutorial's own tests cover its steps).
struct Expected {
  // The three counts are differences between before and after the press, while the state and the
  // scene are the values found afterwards.
  Context context;
  const char* name;
  std::optional<Route> only;  // empty: both routes do the same
  int clicks;
  int interstitials;
  int rewarded;
  eGAME_STATE after;
  const char* scene;  // "" none, "*" the scene being played
};

using G = eGAME_STATE;
// A row without a route stands for two presses, one per route. Where the routes differ, the name
// has one row for each: "Retry" on a result shows an interstitial from the canvas but none from
// the controller. A press without a row must leave Seen untouched.
const Expected kActs[] = {
    {Context::GamePlay, "CameraButton", {}, 1, 0, 0, G::GamePlay, ""},
    {Context::GamePlay, "Horn", {}, 0, 0, 0, G::GamePlay, ""},
    {Context::GamePlay, "InsOkButton", {}, 1, 0, 0, G::GamePlay, ""},
    {Context::GamePlay, "PauseButton", {}, 1, 0, 0, G::Station, ""},
    {Context::GamePlay, "Light", Route::Controller, 1, 0, 0, G::GamePlay, ""},
    {Context::GamePlay, "KolbrinBackButton", {}, 1, 0, 0, G::ExitPopUp, ""},

    {Context::LevelComplete, "NextLevel", Route::Controller, 1, 0, 0, G::LevelComplete, "TrainSelection"},
    {Context::LevelComplete, "NextLevel", Route::Canvas, 1, 1, 0, G::LevelComplete, "TrainSelection"},
    {Context::LevelComplete, "Retry", Route::Controller, 1, 0, 0, G::LevelComplete, "*"},
    {Context::LevelComplete, "Retry", Route::Canvas, 1, 1, 0, G::LevelComplete, "*"},
    {Context::LevelComplete, "Home", Route::Controller, 1, 0, 0, G::LevelComplete, "MenuScene"},
    {Context::LevelComplete, "Home", Route::Canvas, 1, 1, 0, G::LevelComplete, "MenuScene"},
    {Context::LevelComplete, "KolbrinBackButton", Route::Controller, 1, 0, 0, G::ExitPopUp, ""},
    {Context::LevelComplete, "KolbrinBackButton", Route::Canvas, 1, 0, 0, G::LevelComplete, ""},
    {Context::LevelComplete, "Share", {}, 1, 0, 0, G::LevelComplete, ""},
    {Context::LevelComplete, "WatchVideo", Route::Canvas, 1, 0, 1, G::LevelComplete, ""},
    {Context::LevelComplete, "MoreGames", Route::Canvas, 1, 0, 0, G::LevelComplete, ""},

    {Context::LevelFailed, "Retry", Route::Controller, 1, 0, 0, G::LevelFailed, "*"},
    {Context::LevelFailed, "Retry", Route::Canvas, 1, 1, 0, G::LevelFailed, "*"},
    {Context::LevelFailed, "Home", Route::Controller, 1, 0, 0, G::LevelFailed, "MenuScene"},
    {Context::LevelFailed, "Home", Route::Canvas, 1, 1, 0, G::LevelFailed, "MenuScene"},
    {Context::LevelFailed, "KolbrinBackButton", Route::Controller, 1, 0, 0, G::ExitPopUp, ""},
    {Context::LevelFailed, "KolbrinBackButton", Route::Canvas, 1, 0, 0, G::LevelFailed, ""},
    {Context::LevelFailed, "WatchVideo", Route::Canvas, 1, 0, 1, G::LevelFailed, ""},
    {Context::LevelFailed, "MoreGames", Route::Canvas, 1, 0, 0, G::LevelFailed, ""},

    {Context::Pause, "Resume", {}, 1, 0, 0, G::GamePlay, ""},
    {Context::Pause, "Retry", Route::Controller, 1, 0, 0, G::Pause, "*"},
    {Context::Pause, "Retry", Route::Canvas, 1, 1, 0, G::Pause, "*"},
    {Context::Pause, "Sound", {}, 1, 0, 0, G::Pause, ""},
    {Context::Pause, "Home", Route::Controller, 1, 0, 0, G::Pause, "MenuScene"},
    {Context::Pause, "Home", Route::Canvas, 1, 1, 0, G::Pause, "MenuScene"},
    {Context::Pause, "MoreGames", Route::Canvas, 1, 0, 0, G::Pause, ""},

    {Context::Instruction, "InsOkButton", {}, 1, 0, 0, G::GamePlay, ""},
    {Context::Instruction, "Halt", {}, 1, 0, 0, G::GamePlay, ""},

    {Context::ExitFromDriving, "PlayOn", {}, 1, 0, 0, G::GamePlay, ""},
    {Context::ExitFromDriving, "Exit", {}, 0, 0, 0, G::LevelFailed, ""},
    {Context::ExitFromDriving, "KolbrinBackButton", {}, 1, 0, 0, G::ExitPopUp, ""},
    {Context::ExitFromResult, "PlayOn", {}, 1, 0, 0, G::LevelComplete, ""},
    {Context::ExitFromResult, "KolbrinBackButton", {}, 1, 0, 0, G::LevelComplete, ""},

    {Context::Share, "KolbrinBackButton", {}, 1, 0, 0, G::LevelComplete, ""},
    {Context::Share, "Share", {}, 1, 0, 0, G::LevelComplete, ""},
    {Context::Share, "Cancel", {}, 1, 0, 0, G::LevelComplete, ""},

    {Context::Rate, "KolbrinBackButton", {}, 1, 0, 0, G::LevelComplete, ""},
    {Context::Rate, "Later", {}, 1, 0, 0, G::LevelComplete, ""},
    {Context::Rate, "Rate", {}, 1, 0, 0, G::LevelComplete, ""},
    {Context::Rate, "Cancel", {}, 1, 0, 0, G::LevelComplete, ""},
};

// Finds the row for one press, or nullptr when the press must do nothing. For LevelComplete,
// "Retry" and Canvas, the Controller row is passed over and the next one, with one interstitial,
// is returned. "Share" in the same context has no route set, so its row answers both.
const Expected* ExpectedFor(Context c, const std::string& name, Route r) {
  for (const Expected& e : kActs)
    if (e.context == c && name == e.name && (!e.only || *e.only == r)) return &e;
  return nullptr;
}

class ButtonDispatchTest : public LevelTest {
 protected:
  void TearDown() override {
    // The hook captures this fixture, so it has to be replaced before the fixture is destroyed.
    Application::SetURLHook(std::move(previousHook_));
    Time::timeScale = 1.0f;
    LevelTest::TearDown();
  }

  // A fresh scene in the given context, with the adverts ready and the store as new.
  void Prepare(Context c) {
    // SetUp runs once per test, but Prepare runs before every press, so the state that outlives a
    // scene is reset here by hand.
    Engine::Get().Reset();
    SceneManager::Reset();
    GamePlayManager::ResetStatics();
    // The rating keys that Look reads are kept in this store, so without the wipe a "Rate" press
    // would still show as done in the next scene.
    PlayerPrefs::DeleteAll();
    Time::timeScale = 1.0f;
    GlobalVariables::mGameState = eGAME_STATE::InitialDelay;
    GlobalVariables::mInsState = e_INSTRUCTION_STATE::NoInstruction;
    // An expected scene of "" is compared with this value directly, so a name left by an earlier
    // press would fail it.
    GlobalVariables::sSceneToBeLoaded.clear();
    Build();
    ads_ = Make("AdManager")->AddComponent<AdManager>();
    // With both kinds of advert ready, a count that stays at zero means that the press asked for
    // none, not that none was available.
    ads_->SetAdsReady(true, true);
    using S = eGAME_STATE;
    // Most contexts need only the state set. The two exit contexts go through OnShowExitPopUp,
    // because the popup has to know its opener: "PlayOn" returns to GamePlay from the one and to
    // LevelComplete from the other.
    switch (c) {
      case Context::GamePlay:
        StartDriving();
        manager->mb_HornEnabled = true;  // so that the horn has something to score
        break;
      case Context::ExitFromDriving:
        StartDriving();
        manager->OnShowExitPopUp(S::GamePlay);
        break;
      case Context::ExitFromResult: manager->OnShowExitPopUp(S::LevelComplete); break;
      case Context::LevelComplete: GlobalVariables::mGameState = S::LevelComplete; break;
      case Context::LevelFailed: GlobalVariables::mGameState = S::LevelFailed; break;
      case Context::Pause: GlobalVariables::mGameState = S::Pause; break;
      case Context::Instruction: GlobalVariables::mGameState = S::Instruction; break;
      case Context::Share: GlobalVariables::mGameState = S::Share; break;
      case Context::Rate: GlobalVariables::mGameState = S::Rate; break;
      case Context::InitialDelay: GlobalVariables::mGameState = S::InitialDelay; break;
      case Context::Station: GlobalVariables::mGameState = S::Station; break;
      case Context::Crash: GlobalVariables::mGameState = S::Crash; break;
      case Context::ShareTrain: GlobalVariables::mGameState = S::ShareTrain; break;
      case Context::None: GlobalVariables::mGameState = S::None; break;
    }
  }

  // Takes a snapshot of everything a press may touch. The URL list keeps growing through a test,
  // as Prepare does not clear it, so such counts mean something only as a difference between two
  // snapshots.
  Seen Look() const {
    Seen s;
    s.state = GlobalVariables::mGameState;
    s.timeScale = Time::timeScale;
    s.sceneToLoad = GlobalVariables::sSceneToBeLoaded;
    s.clicks = Plays("ButtonSource").size();
    s.interstitials = ads_->interstitialsShown;
    s.rewarded = ads_->rewardedShown;
    s.view = manager->iCameraCurrentView;
    s.lights = manager->isLightsOn;
    s.inPlayArea = GamePlayManager::InPlayArea;
    s.xp = GamePlayManager::mi_XPPoint;
    s.muted = SavedProgress::IsSoundMuted();
    s.rated = PlayerPrefs::GetInt("DoneWithRating");
    s.declined = PlayerPrefs::GetInt("CanclRatingForCurrentGame");
    s.level = GlobalVariables::iCurrentLevel;
    s.step = GlobalVariables::mInsState;
    s.layers.push_back(hudCanvas->enabled());
    for (const ButtonAnims* p : {complete, failed, pause, exitPopup, rate, share}) s.layers.push_back(Shown(p));
    s.urls = urls_.size();
    return s;
  }

  void Press(Route r, const std::string& name) {
    if (r == Route::Controller) {
      manager->OnButtonClick(name);
    } else {
      enabler->OnButtonClick(name);
    }
  }

  AdManager* ads_ = nullptr;
  std::vector<std::string> urls_;
  // Installed while the fixture is constructed, with the hook it replaces kept for TearDown. urls_
  // is declared above it and so exists before the hook can be called.
  Application::URLHook previousHook_ =
      Application::SetURLHook([this](const std::string& url) { urls_.push_back(url); });
};

// Walks 14 contexts, 21 names and 2 routes, 588 presses in all. The rows of kActs cover 68 of
// them, and the other 520 must change nothing.
TEST_F(ButtonDispatchTest, EachStateActsOnItsNamesAndIgnoresEveryOther) {
  int acting = 0;
  for (Context c : kContexts) {
    for (const char* name : kNames) {
      for (Route r : {Route::Controller, Route::Canvas}) {
        SCOPED_TRACE(testing::Message() << "context " << static_cast<int>(c) << ", " << name << ", "
                                        << (r == Route::Controller ? "controller" : "canvas") << " route");
        Prepare(c);
        // Taken after Prepare, so the setup's own changes are not put down to the press. No frame
        // runs between the two snapshots, so only what the press does at once is seen.
        const Seen before = Look();
        Press(r, name);
        const Seen after = Look();
        const Expected* e = ExpectedFor(c, name, r);
        if (!e) {
          EXPECT_EQ(after, before) << "a name this state ignores changed something";
          continue;
        }
        ++acting;
        // Needed for rows whose other checks would also pass if nothing happened: "Horn" expects
        // no click, no advert, no scene and the same state, so only its score shows that it acted.
        EXPECT_NE(after, before) << "a name this state acts on changed nothing";
        EXPECT_EQ(after.clicks - before.clicks, static_cast<std::size_t>(e->clicks));
        EXPECT_EQ(after.interstitials - before.interstitials, e->interstitials);
        EXPECT_EQ(after.rewarded - before.rewarded, e->rewarded);
        EXPECT_EQ(after.state, e->after);
        // "*" is resolved only now, to the name of the scene that is active after the press.
        const std::string scene = std::string(e->scene) == "*" ? SceneManager::ActiveSceneName() : e->scene;
        EXPECT_EQ(after.sceneToLoad, scene);
      }
    }
  }
  // Every row of the expectations was met by some press (a misspelt name would match none).
  int rows = 0;
  // A row bound to one route counts once, any other twice. A duplicated row also breaks the
  // equality, since ExpectedFor returns only the first match.
  for (const Expected& e : kActs) rows += e.only ? 1 : 2;
  EXPECT_EQ(acting, rows);
}

TEST_F(ButtonDispatchTest, PressesThatActSayWhatTheyDid) {
  // The side effects the walk above only sees as "something changed".
  Prepare(Context::GamePlay);
  // These three presses share one scene and run in sequence. The exact score relies on Prepare
  // having enabled the horn.
  manager->OnButtonClick("Horn");
  EXPECT_EQ(GamePlayManager::mi_XPPoint, 250);
  manager->OnButtonClick("Light");
  EXPECT_TRUE(manager->isLightsOn);
  enabler->OnButtonClick("CameraButton");
  EXPECT_EQ(manager->iCameraCurrentView, 1);

  Prepare(Context::Rate);
  enabler->OnButtonClick("Rate");
  EXPECT_EQ(PlayerPrefs::GetInt("DoneWithRating"), 1);
  // Prepare does not empty urls_, so this holds only while no earlier press in this test opens a
  // URL.
  EXPECT_EQ(urls_.size(), 1u);
  Prepare(Context::Rate);
  manager->OnButtonClick("Cancel");
  EXPECT_EQ(PlayerPrefs::GetInt("CanclRatingForCurrentGame"), 1);

  Prepare(Context::ExitFromDriving);
  manager->OnButtonClick("Exit");
  // Leaving by "Exit" ends in LevelFailed like other failures, but it must not be marked as a
  // crash; the brake flag is set and time runs at normal speed.
  EXPECT_FALSE(manager->mb_isCrashed);
  EXPECT_TRUE(manager->mb_IsBreak);
  EXPECT_EQ(Time::timeScale, 1.0f);
}

// The game state a context presses in.
eGAME_STATE StateOf(Context c) {
  // Has to agree with the states that Prepare sets. Both exit contexts give ExitPopUp, so a state
  // does not always lead back to a single context.
  switch (c) {
    case Context::GamePlay: return G::GamePlay;
    case Context::LevelComplete: return G::LevelComplete;
    case Context::LevelFailed: return G::LevelFailed;
    case Context::Pause: return G::Pause;
    case Context::Instruction: return G::Instruction;
    case Context::ExitFromDriving:
    case Context::ExitFromResult: return G::ExitPopUp;
    case Context::Share: return G::Share;
    case Context::Rate: return G::Rate;
    case Context::InitialDelay: return G::InitialDelay;
    case Context::Station: return G::Station;
    case Context::Crash: return G::Crash;
    case Context::ShareTrain: return G::ShareTrain;
    case Context::None: return G::None;
  }
  return G::None;
}

// Checks the table alone, with no scene built, in both directions: each row must match an expected
// press, and each expected press must have a row.
TEST(LevelButtonTable, EveryRowIsOneUnambiguousActingPress) {
  const std::span<const ButtonRow> rows = LevelButtonTable();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ButtonRow& row = rows[i];
    SCOPED_TRACE(testing::Message() << "row " << i << " (" << row.name << ")");
    // Its steps start at the first slot and end at the first None.
    EXPECT_NE(row.steps[0], ButtonStep::None);
    // Once one slot is None the next must be None too, and so on to the end, so a step after a gap
    // is caught.
    for (std::size_t k = 1; k < row.steps.size(); ++k) {
      if (row.steps[k - 1] == ButtonStep::None) {
        EXPECT_EQ(row.steps[k], ButtonStep::None);
      }
    }
    // A tutorial step is named exactly when the guard looks at one.
    EXPECT_EQ(row.guard == ButtonGuard::OutsideTutorialOrItsStep, row.step != e_INSTRUCTION_STATE::NoInstruction);
    for (Route r : {Route::Controller, Route::Canvas}) {
      const ButtonRoute route = r == Route::Controller ? ButtonRoute::Controller : ButtonRoute::Canvas;
      if (!OnRoute(row.route, route)) continue;
      // No other row answers the same press, so the lookup finds this one.
      EXPECT_EQ(FindLevelButton(row.state, row.name, route), &row);
      // Starting at i + 1 compares each pair once. Two rows may share state and name as long as no
      // route reaches both.
      for (std::size_t j = i + 1; j < rows.size(); ++j)
        EXPECT_FALSE(rows[j].state == row.state && rows[j].name == row.name && OnRoute(rows[j].route, route))
            << "also row " << j;
      // And the press is one that the walk over the scene expects to act.
      bool expected = false;
      // One matching context is enough. An "Exit" row for ExitPopUp is expected from driving but
      // not from a result, so the results are joined with "or".
      for (Context c : kContexts) expected = expected || (StateOf(c) == row.state && ExpectedFor(c, std::string(row.name), r));
      EXPECT_TRUE(expected);
    }
  }
  // The other way round: every acting press has its row.
  for (const Expected& e : kActs) {
    for (Route r : {Route::Controller, Route::Canvas}) {
      if (e.only && *e.only != r) continue;
      const ButtonRoute route = r == Route::Controller ? ButtonRoute::Controller : ButtonRoute::Canvas;
      // "PlayOn" is looked up for both exit contexts with the same state, so one row serves both.
      EXPECT_NE(FindLevelButton(StateOf(e.context), e.name, route), nullptr) << e.name;
    }
  }
}

}  // namespace
