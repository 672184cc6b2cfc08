/*
 * Follows scripted input from JSON text to what the game reads through Input. Loading checks the
 * whole list, reports each bad entry with its file, position and line, and keeps no events if it
 * fails. After Start, the entries that are due in a frame become keys, mouse buttons or fingers.
 * Entries that name an element are turned into touches at points supplied by a locator, which the
 * fixture replaces with a fake, so no user interface is needed. Trouble found while running is
 * collected in runErrors and does not stop the script.
 */
#include <cstdio>
#include <fstream>

#include "InputFixture.h"
#include "platform/input/ScriptedInput.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// Elements at fixed places; sliders move along x from 100 (value 0) to 300 (value 1) at y 50.
struct FakeLocator : ScriptElementLocator {
  // Knows the single element btnPlay. For other names it returns nullopt and, if why is not null,
  // stores the reason, which a test below expects to find in runErrors.
  std::optional<glm::vec2> PressPoint(const std::string& element, std::string* why) override {
    if (element == "btnPlay") return glm::vec2(640, 360);
    if (why) *why = "no active object named \"" + element + "\"";
    return std::nullopt;
  }
  // The drag starts at the position for value 0 and ends at the one for value: 0.75 gives (100,
  // 50) to (100 + 200 * 0.75, 50) = (250, 50).
  std::optional<Drag> SliderDrag(const std::string& element, float value, std::string* why) override {
    if (element == "AccSlider") return Drag{{100, 50}, {100 + 200 * value, 50}};
    if (why) *why = "no slider";
    return std::nullopt;
  }
};

class ScriptTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    // The locator is a static setting of ScriptedInput, so the one found here is kept and put back
    // in TearDown.
    previous_ = ScriptedInput::elementLocator();
    ScriptedInput::SetElementLocator(&locator_);
  }
  void TearDown() override {
    // This has to happen before the fixture is destroyed, or ScriptedInput would keep a pointer to
    // a locator_ that no longer exists.
    ScriptedInput::SetElementLocator(previous_);
    InputTest::TearDown();
  }
  // A failed ASSERT_TRUE returns from Load alone, before Start; the calling test then goes on
  // without a running script.
  void Load(const std::string& text) {
    std::string error;
    ASSERT_TRUE(script_.LoadText(text, "test.json", &error)) << error;
    script_.Start();
  }
  FakeLocator locator_;
  ScriptElementLocator* previous_ = nullptr;
  ScriptedInput script_;
};

// Loads a text that must be refused and returns the message. It also checks that no event is kept,
// so a script with one bad entry cannot run in part.
std::string LoadError(const std::string& text) {
  ScriptedInput s;
  std::string error;
  EXPECT_FALSE(s.LoadText(text, "replay.json", &error)) << text;
  EXPECT_TRUE(s.events().empty());
  return error;
}

}  // namespace

TEST(ScriptedInputErrors, BadFilesNameTheFileTheEntryAndItsLine) {
  // Some whole numbers in the cases are chosen because they would look valid if cut to 32 bits:
  // 4294967299 is 2^32 + 3 and would pass as finger 3, and 4294967296 is 2^32 and would pass as
  // button 0. Both must be refused.
  struct Case {
    std::string text;
    // Each fragment has to occur somewhere in the message. The "vaule" case lists two, because one
    // entry can have several faults: an unknown field and, as a result, a missing "value".
    std::vector<std::string> fragments;
  } cases[] = {
      {"[{\"t\": 1, \"key\": \"Space\"", {"replay.json: parse error at line 1"}},
      {"{\"t\": 1}", {"replay.json: expected a list of events"}},
      {"[\n  {\"t\": 1, \"key\": \"Space\", \"action\": \"down\"},\n  {\"t\": 2, \"key\": \"Spcae\", \"action\": \"down\"}\n]",
       {"replay.json: entry 2 (line 3): unknown key \"Spcae\""}},
      {"[{\"t\": 1, \"key\": \"Space\"}]", {"entry 1 (line 1): needs \"action\": one of \"down\", \"up\", \"press\""}},
      {"[{\"t\": 1, \"frame\": 3, \"key\": \"A\", \"action\": \"down\"}]", {"has both \"t\" and \"frame\""}},
      {"[{\"key\": \"A\", \"action\": \"down\"}]", {"needs \"t\" (seconds) or \"frame\""}},
      {"[{\"frame\": -2, \"key\": \"A\", \"action\": \"down\"}]", {"\"frame\" must be a whole number >= 0"}},
      {"[{\"frame\": 1.5, \"key\": \"A\", \"action\": \"down\"}]", {"\"frame\" must be a whole number >= 0"}},
      {"[{\"t\": 1, \"touch\": [1, 2], \"action\": \"click\"}]",
       {"\"click\" is not an action for a touch; use one of \"began\", \"moved\", \"ended\", \"canceled\", \"tap\""}},
      {"[{\"t\": 1, \"touch\": [1], \"action\": \"began\"}]", {"\"touch\" must be a screen point [x, y] in pixels"}},
      {"[{\"t\": 1, \"element\": \"AccSlider\", \"action\": \"drag\"}]", {"a drag needs \"value\""}},
      {"[{\"t\": 1, \"element\": \"btnPlay\", \"action\": \"click\", \"value\": 2}]", {"\"value\" belongs to element drags only"}},
      {"[{\"t\": 1, \"element\": \"AccSlider\", \"action\": \"drag\", \"vaule\": 0.8}]",
       {"unknown field \"vaule\"", "a drag needs \"value\""}},
      {"[{\"t\": 1, \"key\": \"A\", \"touch\": [1, 2], \"action\": \"down\"}]", {"names more than one of"}},
      {"[{\"t\": 1, \"action\": \"down\"}]", {"needs one of \"key\", \"touch\", \"mouse\" or \"element\""}},
      {"[{\"t\": 1, \"touch\": [1, 2], \"action\": \"began\", \"finger\": 12}]", {"\"finger\" must be a whole number from 0 to 9"}},
      {"[{\"t\": 1, \"mouse\": [1, 2], \"action\": \"down\", \"button\": 5}]", {"\"button\" must be 0 (left)"}},
      {"[3]", {"entry 1 (line 1): expected an object"}},
      {"[{\"t\": 2, \"key\": \"A\", \"action\": \"down\"},\n {\"t\": 1, \"key\": \"A\", \"action\": \"up\"}]",
       {"entry 2 (line 2): \"t\" 1 is earlier than entry 1's 2; entries run in file order"}},
      // Numbers no reading can hold are refused, never narrowed or cast out of range.
      {"[{\"t\": 1e400, \"key\": \"A\", \"action\": \"down\"}]", {"replay.json: number overflow parsing '1e400'"}},
      {"[{\"frame\": 1e30, \"key\": \"A\", \"action\": \"down\"}]", {"\"frame\" must be a whole number >= 0"}},
      {"[{\"frame\": 18446744073709551615, \"key\": \"A\", \"action\": \"down\"}]",
       {"\"frame\" must be a whole number >= 0"}},
      {"[{\"t\": 1, \"touch\": [1, 2], \"action\": \"began\", \"finger\": 4294967299}]",
       {"\"finger\" must be a whole number from 0 to 9"}},
      {"[{\"t\": 1, \"mouse\": [1, 2], \"action\": \"down\", \"button\": 4294967296}]", {"\"button\" must be 0 (left)"}},
      {"[{\"t\": 1, \"touch\": [1e300, 2], \"action\": \"began\"}]", {"\"touch\" must be a screen point"}},
      {"[{\"t\": 1, \"element\": \"AccSlider\", \"action\": \"drag\", \"value\": -1e300}]", {"\"value\" must be a number"}},
      {std::string(100000, '[') + std::string(100000, ']'), {"replay.json: nested deeper than 256 levels"}},
  };
  for (const Case& c : cases) {
    const std::string error = LoadError(c.text);
    for (const std::string& f : c.fragments) EXPECT_THAT(error, HasSubstr(f)) << c.text;
  }
}

TEST(ScriptedInputErrors, EveryBadEntryIsReportedAtOnce) {
  const std::string error = LoadError(
      "[\n"
      "  {\"t\": 1, \"key\": \"Nope\", \"action\": \"down\"},\n"
      "  {\"t\": 2, \"key\": \"A\", \"action\": \"down\"},\n"
      "  {\"t\": 3, \"element\": \"\", \"action\": \"click\"}\n"
      "]");
  EXPECT_THAT(error, HasSubstr("entry 1 (line 2): unknown key \"Nope\""));
  EXPECT_THAT(error, HasSubstr("entry 3 (line 4): \"element\" must be an object name"));
  EXPECT_THAT(error, ::testing::Not(HasSubstr("entry 2")));
}

TEST(ScriptedInputErrors, MissingFileIsNamed) {
  ScriptedInput s;
  std::string error;
  EXPECT_FALSE(s.LoadFile("/nonexistent/replay.json", &error));
  EXPECT_THAT(error, HasSubstr("/nonexistent/replay.json: cannot open"));
}

TEST_F(ScriptTest, TimesAndFramesCountFromTheFrameTheScriptStartedIn) {
  Frame();  // frames before the script do not count
  Frame();
  Load(R"([
    {"frame": 0, "key": "A", "action": "down"},
    {"frame": 2, "key": "A", "action": "up"},
    {"t": 0.05, "key": "Space", "action": "press"}
  ])");
  // Holds one string per frame with the key edges seen in it, so a single comparison checks both
  // order and frame. Frame 0 is the first one after Start, and 3 / 60 = 0.05 s puts the Space
  // press in the fourth string.
  std::vector<std::string> seen;
  for (int f = 0; f < 6; ++f) {
    Frame();
    std::string s;
    if (Input::GetKeyDown(KeyCode::A)) s += "A-down ";
    if (Input::GetKeyUp(KeyCode::A)) s += "A-up ";
    if (Input::GetKeyDown(KeyCode::Space)) s += "Space-down ";
    if (Input::GetKeyUp(KeyCode::Space)) s += "Space-up ";
    seen.push_back(s);
  }
  // 0.05 s is the third frame after the start at 1/60 s a frame.
  EXPECT_THAT(seen, ElementsAre("A-down ", "", "A-up ", "Space-down ", "Space-up ", ""));
  // The "press" entry also causes a release one frame later, and the script is done only after
  // that has gone out too.
  EXPECT_TRUE(script_.done());
}

TEST_F(ScriptTest, TimesAreRealSecondsSoAPausedGameStillGetsItsInput) {
  Time::timeScale = 0.0f;
  Load(R"([{"t": 0.5, "key": "Escape", "action": "down"}])");
  int frames = 0;
  // The limit of 100 ends the loop if the key never arrives, so the test fails on the frame count
  // instead of hanging.
  while (!Input::GetKeyDown(KeyCode::Escape) && frames < 100) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 31);  // the start frame, then 30 frames of 1/60 s
  // timeScale is static and shared with other tests, so it must not stay at 0.
  Time::timeScale = 1.0f;
}

TEST_F(ScriptTest, TouchEntriesBecomeFingers) {
  // Entries without a "finger" field drive finger 0, so here two fingers are down at once and each
  // follows its own entries.
  Load(R"([
    {"frame": 0, "touch": [10, 20], "action": "began"},
    {"frame": 0, "touch": [500, 20], "action": "began", "finger": 1},
    {"frame": 1, "touch": [15, 20], "action": "moved"},
    {"frame": 2, "touch": [15, 20], "action": "ended"},
    {"frame": 2, "touch": [500, 20], "action": "canceled", "finger": 1}
  ])");
  Frame();
  EXPECT_THAT(Phases(), ElementsAre(TouchPhase::Began, TouchPhase::Began));
  Frame();
  // Finger 1 has no entry for this frame; it stays down and reads as Held.
  EXPECT_THAT(Phases(), ElementsAre(TouchPhase::Moved, TouchPhase::Held));
  Frame();
  EXPECT_THAT(Phases(), ElementsAre(TouchPhase::Ended, TouchPhase::Canceled));
}

TEST_F(ScriptTest, ElementClickPressesTheElementsCentreThenLifts) {
  Load(R"([{"frame": 1, "element": "btnPlay", "action": "click"}])");
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(640, 360));
  // The one click entry yields two events: the press in frame 1 and, without a further entry, the
  // lift in frame 2.
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(script_.runErrors().empty());
}

TEST_F(ScriptTest, SliderDragGoesDownOnTheHandleMovesOnTheNextFrameAndLiftsOnTheOneAfter) {
  Load(R"([{"frame": 0, "element": "AccSlider", "action": "drag", "value": 0.75}])");
  std::vector<std::pair<TouchPhase, glm::vec2>> seen;
  // Four frames are run although the drag needs three, so a touch that stayed on too long would
  // show up as a fourth element in seen.
  for (int f = 0; f < 4; ++f) {
    Frame();
    if (Input::touchCount()) seen.emplace_back(Input::GetTouch(0).phase, Input::GetTouch(0).position);
  }
  // The frame of the move is a whole frame in which the game sees the dragged value.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], std::make_pair(TouchPhase::Began, glm::vec2(100, 50)));
  EXPECT_EQ(seen[1], std::make_pair(TouchPhase::Moved, glm::vec2(250, 50)));
  EXPECT_EQ(seen[2], std::make_pair(TouchPhase::Ended, glm::vec2(250, 50)));
  EXPECT_TRUE(script_.done());
}

TEST_F(ScriptTest, HeldPressIsReleasedWhereItWentDown) {
  Load(R"([
    {"frame": 0, "element": "btnPlay", "action": "press"},
    {"frame": 5, "element": "btnPlay", "action": "release"}
  ])");
  // These are frames 0 to 4; the release is due in frame 5, which the next call to Frame runs.
  for (int f = 0; f < 5; ++f) Frame();
  EXPECT_THAT(Phases(), ElementsAre(TouchPhase::Held));
  Frame();
  EXPECT_THAT(Phases(), ElementsAre(TouchPhase::Ended));
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(640, 360));
}

TEST_F(ScriptTest, ElementsThatAreNotThereAreRunErrorsAndTheRestGoesOn) {
  // The second entry fails although btnPlay exists, because nothing pressed it before. Both errors
  // fall in frame 0, and the key in frame 1 shows that the script carried on.
  Load(R"([
    {"frame": 0, "element": "btnMissing", "action": "click"},
    {"frame": 0, "element": "btnPlay", "action": "release"},
    {"frame": 1, "key": "A", "action": "down"}
  ])");
  Frame();
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
  EXPECT_THAT(script_.runErrors(),
              ElementsAre(HasSubstr("test.json: entry 1 (line 2): no active object named \"btnMissing\""),
                          HasSubstr("entry 2 (line 3): \"btnPlay\" is not pressed")));
}

TEST_F(ScriptTest, LoadsFromAFile) {
  const std::string path = ::testing::TempDir() + "ferro_script_test.json";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before LoadFile opens it.
  std::ofstream(path) << R"([{"frame": 0, "mouse": [3, 4], "action": "click"}])";
  std::string error;
  ASSERT_TRUE(script_.LoadFile(path, &error)) << error;
  // The file is gone before Start, so the script must run from what LoadFile has already read.
  std::remove(path.c_str());
  script_.Start();
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), glm::vec2(3, 4));
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}
