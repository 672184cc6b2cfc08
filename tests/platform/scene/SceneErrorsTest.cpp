// Every kind of mistake in scene data is found by the check, before anything is built, and named
// precisely: the file, the object path, the component and the field.
#include "SceneTestSupport.h"
#include "platform/scene/JsonFiles.h"
#include "platform/scene/SceneBuilder.h"
#include "support/Scratch.h"

using ::testing::HasSubstr;

namespace {

struct BrokenCase {
  const char* scene;
  std::vector<const char*> fragments;
};

void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.scene; }

const BrokenCase kBroken[] = {
    {"Broken/UnknownType",
     {"scenes/Broken/UnknownType.json: object \"Depot/Shed\": ", "unknown component type \"NoSuchScript\""}},
    {"Broken/UnknownField",
     {"scenes/Broken/UnknownField.json: object \"Depot\", component \"SceneProbe\": ", "unknown field \"m_fSpeeed\""}},
    {"Broken/BadValue",
     {"object \"Depot\", component \"SceneProbe\", field \"m_iCount\": ", "expected an integer, got \"seven\""}},
    {"Broken/BadVector", {"object \"Depot\", field \"position\": ", "expected an array of 3 numbers"}},
    {"Broken/BadObjectRef", {"field \"m_Target\": ", "no object at \"Depot/Nowhere\" in the scene"}},
    {"Broken/BadRefForm", {"field \"m_Target\": ", "expected an object reference"}},
    {"Broken/WrongComponentRef",
     {"object \"Depot\", component \"SceneProbe\", field \"m_Peer\": ",
      "object \"Shed\" has no component of the referenced type"}},
    {"Broken/MissingTemplate",
     {"object \"Depot/Train\": ", "no template named \"NoSuchTrain\"", "prefabs/NoSuchTrain.json"}},
    {"Broken/MissingTemplateField", {"field \"m_Spawn\": ", "no template named \"Ghost\""}},
    {"Broken/TemplateCycle", {"object \"Loop/Loop\": ", "template \"Loop\" contains an instance of itself"}},
    {"Broken/BadJson", {"scenes/Broken/BadJson.json: not valid JSON", "line 2"}},
    {"Broken/UnknownKey", {"object \"Depot\": ", "unknown key \"positon\""}},
    {"Broken/BadOverridePath",
     {"object \"Rider\", field \"overrides\": ", "override \"Hat/SceneProbe\": the instance has no object \"Hat\""}},
    // Written in the scene, so the scene's file is named, with the object inside the instance.
    {"Broken/BadOverrideField",
     {"scenes/Broken/BadOverrideField.json: object \"Rider/Body\", component \"SceneProbe\": ",
      "unknown field \"m_nope\""}},
    {"Broken/ChildSurvivor", {"object \"Depot/Ad\", field \"dontDestroyOnLoad\": ", "only root objects"}},
    {"Broken/BadLayer", {"field \"layer\": ", "a layer is 0 to 31, got 40"}},
    {"Broken/UnsafeInclude", {"included scene \"../../outside\" is not a plain relative name"}},
    {"Broken/IncludeCycle", {"including \"Broken/IncludeCycle\" makes a cycle of includes"}},
    // A mistake inside a template names the template's file and the object where it was placed.
    {"Broken/BrokenTemplateUse",
     {"prefabs/BadWheel.json: object \"Depot/Cart\", component \"SceneProbe\", field \"m_fSpeed\": ",
      "expected a number"}},
    {"Broken/UnusedInlineTemplate",
     {"scenes/Broken/UnusedInlineTemplate.json: object \"Crane\", component \"SceneProbe\", field \"m_bFlag\": ",
      "expected true or false"}},
    {"Broken/NoSuchFile", {"scenes/Broken/NoSuchFile.json: cannot read the file"}},
    // Numbers beyond what the field can hold are named, never narrowed or cast out of range.
    {"Broken/NumberBeyondDouble", {"scenes/Broken/NumberBeyondDouble.json: not valid JSON", "number overflow"}},
    {"Broken/IntegerBeyondInt",
     {"field \"m_iCount\": ", "expected an integer from -2147483648 to 2147483647, got 4294967299"}},
    {"Broken/WholeRealBeyondInt", {"field \"m_iCount\": ", "expected an integer from -2147483648 to 2147483647"}},
    {"Broken/NumberBeyondFloat", {"field \"m_fSpeed\": ", "number out of range, got 1e+300"}},
    {"Broken/BoolBeyondInt", {"field \"m_bFlag\": ", "expected true or false, got 4294967296"}},
    // A converter that throws on a value it did not expect reports it instead of ending the game.
    {"Broken/CarelessConverter",
     {"object \"Depot\", component \"CarelessProbe\", field \"m_Value\": ", "cannot read the value",
      "type must be string"}},
};

class BrokenSceneTest : public SceneTest, public ::testing::WithParamInterface<BrokenCase> {};

}  // namespace

TEST_P(BrokenSceneTest, CheckNamesTheMistakeAndBuildsNothing) {
  const BrokenCase& c = GetParam();
  std::string error;
  EXPECT_FALSE(SceneFiles::Check(c.scene, error));
  for (const char* fragment : c.fragments) EXPECT_THAT(error, HasSubstr(fragment));
  EXPECT_THAT(error, HasSubstr("1 error:")) << "one mistake, one error";

  EXPECT_FALSE(SceneFiles::Build(c.scene, error));
  Frames(1);  // the check's stand-ins go at the end of the frame
  EXPECT_TRUE(Engine::Get().AllObjects().empty());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BrokenSceneTest, ::testing::ValuesIn(kBroken));

TEST_F(SceneTest, AllErrorsAreReportedAtOnceUpToTwenty) {
  std::string error;
  ASSERT_FALSE(SceneFiles::Check("Broken/ManyErrors", error));
  EXPECT_THAT(error, HasSubstr("scenes/Broken/ManyErrors.json has 25 errors:"));
  EXPECT_THAT(error, HasSubstr("object \"Wagon0\""));
  EXPECT_THAT(error, HasSubstr("object \"Wagon19\""));
  EXPECT_THAT(error, ::testing::Not(HasSubstr("object \"Wagon20\"")));
  EXPECT_THAT(error, HasSubstr("... and 5 more"));
  EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 21);
}

namespace {

// Scenes generated into a content folder of their own: too large to keep as fixtures.
class GeneratedSceneTest : public SceneTest {
 protected:
  std::string CheckError(const std::string& sceneJson) {
    dir_.Write("scenes/SceneList.json", "[\"Generated\"]");
    dir_.Write("scenes/Generated.json", sceneJson);
    EXPECT_TRUE(SceneFiles::Install(dir_.path()));
    std::string error;
    EXPECT_FALSE(SceneFiles::Check("Generated", error));
    return error;
  }
  testsupport::TempDir dir_;
};

}  // namespace

TEST_F(GeneratedSceneTest, DeepNestingIsAnErrorNotAStackOverflow) {
  struct Case {
    const char* name;
    std::string json;
    const char* fragment;
  };
  // 10,000 objects each the only child of the one before.
  std::string children;
  for (int i = 0; i < 10000; ++i) children += "{\"name\": \"N\", \"children\": [";
  children += "{\"name\": \"Leaf\"}";
  for (int i = 0; i < 10000; ++i) children += "]}";
  // Objects a little past the limit, in a file shallow enough to parse.
  std::string objects;
  for (std::size_t i = 0; i <= scene_detail::SceneBuilder::kMaxObjectDepth; ++i) objects += "{\"name\": \"N\", \"children\": [";
  objects += "{\"name\": \"Leaf\"}";
  for (std::size_t i = 0; i <= scene_detail::SceneBuilder::kMaxObjectDepth; ++i) objects += "]}";
  const Case cases[] = {
      {"nested children", "{\"objects\": [" + children + "]}", "not valid JSON: nested deeper than 256 levels"},
      {"nested arrays", "{\"objects\": [{\"name\": \"A\", \"position\": " + std::string(100000, '[') +
                            std::string(100000, ']') + "}]}",
       "not valid JSON: nested deeper than 256 levels"},
      {"objects past the limit", "{\"objects\": [" + objects + "]}", "objects are nested deeper than 100 levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THAT(CheckError(c.json), HasSubstr(c.fragment));
    JsonFiles::Clear();
  }
}

TEST_F(GeneratedSceneTest, ErrorsShowALongValueCutShort) {
  // A wrong value is quoted in the error, but a huge or deep one only in part.
  std::string many = "1";
  for (int i = 0; i < 5000; ++i) many += ",1";
  std::string deep = "1";
  for (int i = 0; i < 200; ++i) deep = "[" + deep + "]";
  const std::string error = CheckError("{\"objects\": [{\"name\": \"A\", \"layer\": " + deep +
                                       ", \"tag\": [" + many + "]}]}");
  EXPECT_THAT(error, HasSubstr("expected an integer, got [[[[[[[[[[[[[...]]]]]]]]]]]]]"));
  EXPECT_THAT(error, HasSubstr("expected a string, got [1,1,1,1,"));
  EXPECT_LT(error.size(), 2000u);
}
