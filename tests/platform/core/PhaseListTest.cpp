// The per-phase lists: after each kind of change to a scene, which components get FixedUpdate,
// Update and LateUpdate in the next frame, and in which order.
#include <functional>
#include <map>

#include "CoreFixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Logs "<label>.<Phase>" for the one phase its type implements.
struct Pusher : Component {
  std::string label;
  void FixedUpdate() override { CallLog().push_back(label + ".FixedUpdate"); }
};
struct Mover : Component {
  std::string label;
  void Update() override { CallLog().push_back(label + ".Update"); }
};
struct Follower : Component {
  std::string label;
  void LateUpdate() override { CallLog().push_back(label + ".LateUpdate"); }
};
// No per-frame work: must never be on a list.
struct Scenery : Component {};
// Hides the base Update behind an overload, so the check at AddComponent cannot tell whether it
// implements Update; its first Update call shows it does not.
struct Overloaded : Component {
  using Component::Update;
  // Not called by these tests. It makes Overloaded declare a member named Update without
  // overriding the one the engine calls.
  void Update(int) {}
};
// Runs a hook from its Update, as the first component of the scene.
struct Trigger : Component {
  std::function<void()> hook;
  void Update() override {
    // The hook is moved out before it runs, so it fires in one Update only, and a hook set from
    // within would be kept for the next.
    if (auto h = std::exchange(hook, nullptr)) h();
  }
};

// t(trigger)  a  p{c}  u(Update)  l(LateUpdate)  f(FixedUpdate)  s(scenery)
struct Scene {
  Trigger* t = nullptr;
  Recorder* a = nullptr;
  Recorder* p = nullptr;
  Recorder* c = nullptr;
  Mover* u = nullptr;
  Follower* l = nullptr;
  Pusher* f = nullptr;
  Scenery* s = nullptr;
};

// The label is set after AddComponent, so outside a batch the first Awake is logged without it.
// PhaseCalls ignores such entries because it looks only at the three phases.
Recorder* AddRecorder(const std::string& label, Transform* parent = nullptr) {
  Recorder* r = Engine::Get().CreateObject(label, parent)->AddComponent<Recorder>();
  r->label = label;
  return r;
}

Scene Build() {
  Engine& e = Engine::Get();
  Scene s;
  // Creation order is call order, so the trigger must come first: its hook then runs before the
  // Update of the other components. c directly follows its parent p for the same reason, which
  // gives the "apc" in the expected strings.
  s.t = e.CreateObject("t")->AddComponent<Trigger>();
  s.a = AddRecorder("a");
  s.p = AddRecorder("p");
  s.c = AddRecorder("c", &s.p->transform());
  s.u = e.CreateObject("u")->AddComponent<Mover>();
  s.u->label = "u";
  s.l = e.CreateObject("l")->AddComponent<Follower>();
  s.l->label = "l";
  s.f = e.CreateObject("f")->AddComponent<Pusher>();
  s.f->label = "f";
  s.s = e.CreateObject("s")->AddComponent<Scenery>();
  return s;
}

// The phase calls of the log, one string of labels per phase: {"F", "acf"} ...
std::map<std::string, std::string> PhaseCalls(const std::vector<std::string>& log) {
  // The three keys are filled in advance so that a phase without calls reads as "" and the at()
  // lookups of the test do not throw.
  std::map<std::string, std::string> out{{"F", ""}, {"U", ""}, {"L", ""}};
  for (const std::string& entry : log) {
    // Splits at the first dot, so labels must not contain one. They are joined without a
    // separator, which keeps the result readable only while labels are one character long.
    const auto dot = entry.find('.');
    const std::string label = entry.substr(0, dot), what = entry.substr(dot + 1);
    if (what == "FixedUpdate") out["F"] += label;
    if (what == "Update") out["U"] += label;
    if (what == "LateUpdate") out["L"] += label;
  }
  return out;
}

// One row of the table: a change to the scene and the labels expected per phase in the frame after
// it. The text in what is printed when a row fails.
struct Transition {
  const char* what;
  std::function<void(Scene&)> act;  // after the scene's first frame, before the measured one
  const char* fixed;
  const char* update;
  const char* late;
};

class PhaseListTest : public CoreTest, public ::testing::WithParamInterface<Transition> {};

// One frame of exactly one fixed step.
void Frame() { Engine::Get().Frame(0.02f); }

// a, p and c are Recorders and take part in all three phases; f, u and l each add their label to
// one. An unchanged scene therefore gives "apcf", "apcu" and "apcl". The trigger logs nothing, so
// t does not appear.
const Transition kTransitions[] = {
    {"nothing", [](Scene&) {}, "apcf", "apcu", "apcl"},
    {"component disabled", [](Scene& s) { s.a->SetEnabled(false); }, "pcf", "pcu", "pcl"},
    {"disabled and enabled again before the frame",
     [](Scene& s) {
       s.a->SetEnabled(false);
       s.a->SetEnabled(true);
     },
     "apcf", "apcu", "apcl"},
    {"disabled for a frame, then enabled: back in creation order",
     [](Scene& s) {
       // The frame in between lets the phases drop both from their lists. They are then enabled
       // with u first, so a list that simply appended them would give "pcua" instead of "apcu".
       s.a->SetEnabled(false);
       s.u->SetEnabled(false);
       Frame();
       s.u->SetEnabled(true);
       s.a->SetEnabled(true);
     },
     "apcf", "apcu", "apcl"},
    {"parent deactivated", [](Scene& s) { s.p->gameObject().SetActive(false); }, "af", "au", "al"},
    {"parent deactivated for a frame, then activated",
     [](Scene& s) {
       s.p->gameObject().SetActive(false);
       Frame();
       s.p->gameObject().SetActive(true);
     },
     "apcf", "apcu", "apcl"},
    {"child deactivated under an active parent", [](Scene& s) { s.c->gameObject().SetActive(false); }, "apf",
     "apu", "apl"},
    {"child disabled, then its parent deactivated and activated",
     [](Scene& s) {
       // Activating the parent must not undo the child's own disabled state, so c stays out while
       // p returns.
       s.c->SetEnabled(false);
       s.p->gameObject().SetActive(false);
       Frame();
       s.p->gameObject().SetActive(true);
     },
     "apf", "apu", "apl"},
    {"moved under an inactive parent",
     [](Scene& s) {
       // p takes c with it, and a becomes inactive by moving below p, which leaves only the three
       // single-phase components. The false argument keeps a's local values and has no bearing on
       // the lists.
       s.p->gameObject().SetActive(false);
       s.a->transform().SetParent(&s.p->transform(), false);
     },
     "f", "u", "l"},
    {"component destroyed", [](Scene& s) { Engine::Get().Destroy(s.a); }, "pcf", "pcu", "pcl"},
    {"component destroyed a frame ago",
     [](Scene& s) {
       // The component is freed at the end of this frame, so s.u dangles afterwards and the
       // measured frame must run without touching it.
       Engine::Get().Destroy(s.u);
       Frame();
     },
     "apcf", "apc", "apcl"},
    {"object with a child destroyed", [](Scene& s) { Engine::Get().Destroy(&s.p->gameObject()); }, "af", "au",
     "al"},
    {"created a frame ago: after the others", [](Scene&) {
       // The extra frame lets n get its Start, so the measured frame shows it as a settled member,
       // last in each phase.
       AddRecorder("n");
       Frame();
     },
     "apcfn", "apcun", "apcln"},
    {"created during Update: Start and phases next frame",
     [](Scene& s) {
       // The hook runs in the measured frame. n exists from then on but has not started, so it
       // gets no LateUpdate in that frame either.
       s.t->hook = [] { AddRecorder("n"); };
     },
     "apcf", "apcu", "apcl"},
    {"enabled by an earlier Update after a frame off: joins at LateUpdate",
     [](Scene& s) {
       // a was dropped during the frame off, so enabling it while Update is being walked comes too
       // late for that phase. FixedUpdate has already passed, which leaves LateUpdate as the first
       // one it joins.
       s.a->SetEnabled(false);
       Frame();
       s.t->hook = [&s] { s.a->SetEnabled(true); };
     },
     "pcf", "pcu", "apcl"},
    {"disabled by an earlier Update", [](Scene& s) { s.t->hook = [&s] { s.u->SetEnabled(false); }; }, "apcf",
     "apc", "apcl"},
    {"disabled and enabled again by an earlier Update: keeps its place",
     [](Scene& s) {
       // Unlike the row where a was off for a frame, a has not been dropped from the list here, so
       // its Update still comes in this same pass.
       s.t->hook = [&s] {
         s.a->SetEnabled(false);
         s.a->SetEnabled(true);
       };
     },
     "apcf", "apcu", "apcl"},
};

TEST_P(PhaseListTest, NextFrameCallsTheseComponentsInThisOrder) {
  const Transition& row = GetParam();
  // Building in a batch delays Awake until the labels are set, as in a scene load.
  Engine::Get().BeginBatch();
  Scene scene = Build();
  Engine::Get().EndBatch();
  Frame();
  row.act(scene);
  // Discards the first frame and whatever frames the row ran itself, so only the measured frame is
  // compared.
  Take();
  Frame();
  const auto calls = PhaseCalls(Take());
  EXPECT_EQ(calls.at("F"), row.fixed) << row.what;
  EXPECT_EQ(calls.at("U"), row.update) << row.what;
  EXPECT_EQ(calls.at("L"), row.late) << row.what;
}

INSTANTIATE_TEST_SUITE_P(Transitions, PhaseListTest, ::testing::ValuesIn(kTransitions));

// Uses object names because Trigger, Scenery and Overloaded have no label. Reading the lists
// directly also shows members that would log nothing when called.
std::vector<std::string> Listed(ComponentPhase phase) {
  std::vector<std::string> out;
  for (Component* c : Engine::Get().PhaseMembers(phase)) out.push_back(c->gameObject().name);
  return out;
}

TEST_F(CoreTest, PhaseListsHoldOnlyTheComponentsWhoseTypeImplementsThePhase) {
  Build();
  AddRecorder("late-a");
  Engine::Get().CreateObject("o")->AddComponent<Overloaded>();
  EXPECT_THAT(Listed(ComponentPhase::FixedUpdate), ElementsAre("a", "p", "c", "f", "late-a"));
  // o is listed for now, since its type might implement Update, while s is on none of the lists.
  EXPECT_THAT(Listed(ComponentPhase::Update), ElementsAre("t", "a", "p", "c", "u", "late-a", "o"));
  EXPECT_THAT(Listed(ComponentPhase::LateUpdate), ElementsAre("a", "p", "c", "l", "late-a"));
  Frame();
  // Its base Update ran once: it leaves the list.
  EXPECT_THAT(Listed(ComponentPhase::Update), ElementsAre("t", "a", "p", "c", "u", "late-a"));

  // After this the components are gone and the lists must not keep pointers to them.
  Engine::Get().Reset();
  for (ComponentPhase phase : {ComponentPhase::FixedUpdate, ComponentPhase::Update, ComponentPhase::LateUpdate})
    EXPECT_THAT(Listed(phase), IsEmpty());
}

}  // namespace
