/*
 * Checks the registry through which components are created, filled from JSON and called by name.
 * FERRO_COMPONENT ties names to the members of Fields and DerivedFields; the tests look up a
 * TypeInfo, let each FieldInfo convert a JSON value into the live component, and collect refusals
 * in a TestContext. A refused value shows up as an error in the context, not as an exception.
 */
#include <nlohmann/json.hpp>

#include "CoreFixture.h"

namespace {

enum class Mode { Off = 0, On = 1, Blink = 2 };

struct Fields : Component {
  int i = 0;
  float f = 0;
  bool b = false;
  std::string s;
  glm::vec3 v{0};
  Color c;
  Mode mode = Mode::Off;
  std::vector<int> list;
  std::array<float, 2> pair{};
  GameObject* target = nullptr;
  Recorder* recorder = nullptr;
  int calls = 0;
  // Adds instead of assigning, so calls holds the sum of the arguments received and a call with 0
  // leaves it unchanged.
  void Bump(int by) { calls += by; }
};

struct DerivedFields : Fields {
  float extra = 0;
};

// Resolves references by object name at once and collects errors.
struct TestContext : FieldContext {
  std::vector<std::string> errors;
  void Error(const std::string& m) override { errors.push_back(m); }
  void ResolveObject(const nlohmann::json& ref, std::function<void(GameObject*)> assign) override {
    // Calls assign before returning, so a wrong target has already been reported when set() comes
    // back. Find gives null for an unknown name, and that null is passed on.
    assign(GameObject::Find(ref.get<std::string>()));
  }
  std::shared_ptr<Prefab> ResolvePrefab(const nlohmann::json&) override { return nullptr; }
};

}  // namespace

// The strings are the keys used in JSON and by SendMessage. calls is left unregistered, as only
// Bump changes it.
FERRO_COMPONENT(Fields) {
  type.Field("i", &Fields::i)
      .Field("f", &Fields::f)
      .Field("b", &Fields::b)
      .Field("s", &Fields::s)
      .Field("v", &Fields::v)
      .Field("c", &Fields::c)
      .Field("mode", &Fields::mode)
      .Field("list", &Fields::list)
      .Field("pair", &Fields::pair)
      .Field("target", &Fields::target)
      .Field("recorder", &Fields::recorder)
      .Method("Bump", &Fields::Bump);
}

// Inherits makes the fields and methods of Fields available through DerivedFields, so only extra
// has to be named here.
FERRO_COMPONENT(DerivedFields) { type.Inherits<Fields>().Field("extra", &DerivedFields::extra); }

TEST_F(CoreTest, FieldCodecsAcceptTheirKindsAndNameBadValues) {
  GameObject* other = Engine::Get().CreateObject("Other");
  Recorder* rec = other->AddComponent<Recorder>();
  GameObject* plain = Engine::Get().CreateObject("Plain");
  (void)plain;
  auto* fields = Engine::Get().CreateObject("g")->AddComponent<DerivedFields>();
  const TypeInfo* info = ComponentRegistry::Get().Of(*fields);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(fields->TypeName(), "DerivedFields");

  struct Case {
    const char* field;
    const char* json;
    bool ok;
  };
  // The rows share one component and run in order. The checks after the loop rely on this: i must
  // still be 42 after the later refused values. 1099511627776 is 2^40, whose low 32 bits are zero,
  // so narrowing it would silently give Mode::Off.
  const Case cases[] = {
      {"i", "42", true},          {"i", "4.5", false},       {"i", "\"7\"", false},
      {"f", "2.5", true},         {"f", "[1]", false},       {"b", "true", true},
      {"b", "2", false},          {"s", "\"Level3\"", true}, {"s", "3", false},
      {"v", "[1, 2, 3]", true},   {"v", "[1, 2]", false},    {"c", "\"#ff000080\"", true},
      {"c", "\"#zz0000\"", false}, {"mode", "2", true},      {"list", "[1, 2, 3]", true},
      {"list", "{}", false},      {"pair", "[1, 2]", true},  {"pair", "[1, 2, 3]", false},
      {"target", "\"Other\"", true}, {"recorder", "\"Other\"", true}, {"recorder", "\"Plain\"", false},
      {"extra", "1.5", true},
      // Beyond what the field holds: refused, never narrowed (4294967299 is not 3) or cast out of range.
      {"i", "4294967299", false}, {"i", "3e9", false},        {"i", "1e30", false},
      {"f", "1e300", false},      {"v", "[1, 1e39, 3]", false}, {"b", "4294967296", false},
      {"mode", "18446744073709551615", false}, {"mode", "1099511627776", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.json);
    const FieldInfo* fi = info->FindField(c.field);
    ASSERT_NE(fi, nullptr);
    // A fresh context per row keeps an earlier error from counting against the next one.
    TestContext ctx;
    fi->set(*fields, nlohmann::json::parse(c.json), ctx);
    EXPECT_EQ(ctx.errors.empty(), c.ok);
  }
  EXPECT_EQ(fields->i, 42);
  EXPECT_FLOAT_EQ(fields->f, 2.5f);
  EXPECT_TRUE(fields->b);
  EXPECT_EQ(fields->s, "Level3");
  EXPECT_EQ(fields->v, glm::vec3(1, 2, 3));
  // The fourth hex pair is alpha: 0x80 is 128 of 255.
  EXPECT_NEAR(fields->c.a, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(fields->mode, Mode::Blink);
  EXPECT_EQ(fields->list, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(fields->target, other);
  // A reference differs from the other kinds here: the refused "Plain" clears the earlier Recorder
  // instead of leaving it in place.
  EXPECT_EQ(fields->recorder, nullptr);  // the last case pointed at an object without one
  EXPECT_FLOAT_EQ(fields->extra, 1.5f);
  (void)rec;
  EXPECT_EQ(info->FindField("nope"), nullptr);
}

TEST_F(CoreTest, MethodsAreFoundThroughBasesAndParseTheirArgument) {
  auto* fields = Engine::Get().CreateObject("g")->AddComponent<DerivedFields>();
  // The text "3" is converted to the int that Bump takes, and Bump itself is registered only on
  // the base type.
  EXPECT_TRUE(fields->gameObject().SendMessage("Bump", "3"));
  fields->Invoke("Bump", 0.0f);  // no argument: 0
  Frames(1);
  EXPECT_EQ(fields->calls, 3);
  EXPECT_NE(ComponentRegistry::Get().Find("Fields"), nullptr);
  EXPECT_EQ(ComponentRegistry::Get().Find("NoSuchType"), nullptr);
  EXPECT_EQ(fields->gameObject().AddComponent("NoSuchType"), nullptr);
  EXPECT_NE(dynamic_cast<Fields*>(fields->gameObject().AddComponent("Fields")), nullptr);
}
