/*
 * Turns touches and the mouse into pointer events on interface objects. Press finds the topmost
 * graphic under the pointer, looks up its hierarchy for objects that handle down, click and drag,
 * and stores them under the pointer's id; Move and Release then work from that stored state and
 * ignore ids that have none. VisitHits does the hit testing for all of them by walking the canvas
 * draw order backwards. The system installs itself when the library loads and also gives scripted
 * input a way to find elements by name.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GUITexture.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace {

// Mouse as its own pointer, when it does not act as a touch.
constexpr int kMousePointerId = -1;

template <class I>
bool HasHandler(const GameObject& g) {
  for (const auto& c : g.Components())
    if (!c->IsDestroying() && c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
  return false;
}

// The first object from `start` upwards with an enabled handler of kind I.
template <class I>
GameObject* HandlerUpwards(GameObject* start) {
  for (Transform* t = start ? &start->transform() : nullptr; t; t = t->Parent())
    if (HasHandler<I>(t->gameObject())) return &t->gameObject();
  return nullptr;
}

// Calls every enabled handler of kind I on the object, in component order.
template <class I, class F>
void Execute(GameObject* g, F&& call) {
  if (!g) return;
  // Indexes and asks for the list anew on each turn, because a handler may add or remove
  // components, which would invalidate an iterator.
  for (std::size_t i = 0; i < g->Components().size(); ++i) {
    Component* c = g->Components()[i].get();
    if (c->IsDestroying() || !c->isActiveAndEnabled()) continue;
    if (I* h = dynamic_cast<I*>(c)) call(*h);
  }
}

// Finds named elements on the screen for scripted input.
class ElementLocator final : public ScriptElementLocator {
 public:
  // Takes the first candidate that can be pressed, not simply the first with the name, so a
  // namesake on a hidden canvas does not get in the way.
  std::optional<glm::vec2> PressPoint(const std::string& element, std::string* why) override {
    std::size_t named = 0;
    for (GameObject* g : Candidates(element)) {
      ++named;
      if (auto* r = g->GetComponent<RectTransform>(); r && OnShownCanvas(*g)) return r->LocalToScreen(r->rect().center());
      if (auto* t = g->GetComponent<GUITexture>(); t && t->isActiveAndEnabled()) return t->GetScreenRect().center();
    }
    if (why) *why = Missing(element, named, "interface element");
    return std::nullopt;
  }

  std::optional<Drag> SliderDrag(const std::string& element, float value, std::string* why) override {
    std::size_t named = 0;
    for (GameObject* g : Candidates(element)) {
      ++named;
      Slider* s = g->GetComponent<Slider>();
      if (!s || !OnShownCanvas(*g)) continue;
      const glm::vec2 from = s->HandleScreenPoint();
      return Drag{from, s->ScreenPointForValue(value, from)};
    }
    if (why) *why = Missing(element, named, "slider");
    return std::nullopt;
  }

 private:
  static std::vector<GameObject*> Candidates(const std::string& element) {
    std::vector<GameObject*> out;
    // A slash makes the name a path, which names at most one object here; a plain name can match
    // several, and the callers try them in turn.
    if (element.find('/') != std::string::npos) {
      if (GameObject* g = GameObject::Find(element)) out.push_back(g);
      return out;
    }
    for (GameObject* g : Engine::Get().AllObjects())
      if (g->name == element && g->activeInHierarchy() && !g->IsDestroying()) out.push_back(g);
    return out;
  }

  static bool OnShownCanvas(const GameObject& g) {
    const Canvas* c = g.GetComponentInParent<Canvas>();
    return c && c->IsScreenSpace() && c->IsShown();
  }

  static std::string Missing(const std::string& element, std::size_t named, const char* kind) {
    // Separates a name that matched nothing from one that matched the wrong sort of object. Two
    // active objects called "Volume" without a usable slider give "(2 active objects of that
    // name)".
    if (named == 0) return "no active object named \"" + element + "\"";
    return "\"" + element + "\" is not a " + std::string(kind) + " on a shown canvas (" + std::to_string(named) +
           " active object" + (named == 1 ? "" : "s") + " of that name)";
  }
};

ElementLocator gLocator;

}  // namespace

EventSystem& EventSystem::Get() {
  static EventSystem* system = [] {
    auto* s = new EventSystem();  // never destroyed: the engine keeps a pointer to it
    InputSystem::Get();           // input first, whatever order the libraries load in
    Engine::Get().AddSystem(s);
    ScriptedInput::SetElementLocator(&gLocator);
    return s;
  }();
  return *system;
}

namespace {
// Initialising this constant calls Get, so the system is registered without anyone asking for it.
[[maybe_unused]] const bool kInstalled = (EventSystem::Get(), true);
}  // namespace

namespace {

// Calls `hit` with each raycast target under `p`, front to back, until it returns false. Pointer
// moves ask this every frame, so the lists it works through keep their storage between calls.
template <class F>
void VisitHits(glm::vec2 p, F&& hit) {
  // The buffers are shared by all calls, so `hit` must not start another hit test: that would
  // refill the lists while they are being walked. Both callers only note the graphic.
  static std::vector<Canvas*> canvases;
  static std::vector<Graphic*> graphics;
  Canvas::RootCanvasesInDrawOrder(canvases);
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    (*c)->GraphicsInDrawOrder(graphics);
    for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
      if ((*g)->raycastTarget && (*g)->rectTransform().ContainsScreenPoint(p) && !hit(*g)) return;
  }
}

}  // namespace

std::vector<Graphic*> EventSystem::RaycastAll(glm::vec2 p) {
  std::vector<Graphic*> hits;
  VisitHits(p, [&](Graphic* g) {
    hits.push_back(g);
    return true;
  });
  return hits;
}

GameObject* EventSystem::Raycast(glm::vec2 p) {
  GameObject* first = nullptr;
  VisitHits(p, [&](Graphic* g) {
    first = &g->gameObject();
    // Stopping at the first hit means a raycast target covers what lies behind it, even when it
    // has no handler of its own.
    return false;
  });
  return first;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
  const auto& ps = Get().pointers_;
  auto it = ps.find(pointerId);
  // Judged by what the press landed on, not by where the pointer is now. A press on a graphic with
  // no down, click or drag handler above it does not count.
  return it != ps.end() && (it->second.press.get() || it->second.drag.get());
}

void EventSystem::OnInput() {
  for (const Touch& t : Input::touches()) {
    switch (t.phase) {
      case TouchPhase::Began: Press(t.fingerId, t.position); break;
      case TouchPhase::Moved: Move(t.fingerId, t.position, t.deltaPosition); break;
      case TouchPhase::Held: break;
      // The last movement is delivered before the release, so a drag handler sees the final
      // position before the up event.
      case TouchPhase::Ended: Move(t.fingerId, t.position, t.deltaPosition); Release(t.fingerId, t.position, false); break;
      case TouchPhase::Canceled: Release(t.fingerId, t.position, true); break;
    }
  }
  if (!Input::mouseActsAsTouch) {
    const glm::vec2 m = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) Press(kMousePointerId, m);
    else if (Input::GetMouseButton(0)) {
      auto it = pointers_.find(kMousePointerId);
      // The delta is measured from the position this pointer last reported, and a mouse that has
      // not moved skips the call.
      if (it != pointers_.end() && it->second.lastPosition != m) Move(kMousePointerId, m, m - it->second.lastPosition);
    }
    if (Input::GetMouseButtonUp(0)) Release(kMousePointerId, m, false);
  }
}

// The three lookups are independent and may end at different objects. A hit on a label inside a
// button inside a draggable list can give the button the press and click, and the list the drag.
void EventSystem::Press(int id, glm::vec2 position) {
  GameObject* hit = Raycast(position);
  PointerState s;
  s.pressPosition = s.lastPosition = position;
  GameObject* down = HandlerUpwards<IPointerDownHandler>(hit);
  GameObject* click = HandlerUpwards<IPointerClickHandler>(hit);
  // Without a down handler the click object stands in, so it still gets the up event and the
  // pointer still counts as over the interface.
  s.press = down ? down : click;
  s.click = click;
  s.drag = HandlerUpwards<IDragHandler>(hit);
  // Stored before the handlers run, so one that asks IsPointerOverGameObject already finds this
  // press. It replaces any earlier state under the same id.
  pointers_[id] = s;
  if (!down) return;
  PointerEventData e{.pointerId = id,
                     .position = position,
                     .pressPosition = position,
                     .pointerCurrentRaycast = hit,
                     .pointerPress = down};
  Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
}

void EventSystem::Move(int id, glm::vec2 position, glm::vec2 delta) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  PointerState& s = it->second;
  if (position == s.lastPosition) return;
  // Updated even when nothing is being dragged, since the mouse branch of OnInput compares against
  // it.
  s.lastPosition = position;
  // The drag stays with the object chosen at the press, even once the pointer has left it.
  GameObject* drag = s.drag.get();
  if (!drag) return;
  PointerEventData e{.pointerId = id,
                     .position = position,
                     .delta = delta,
                     .pressPosition = s.pressPosition,
                     .pointerCurrentRaycast = Raycast(position),
                     .pointerPress = s.press.get()};
  Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::Release(int id, glm::vec2 position, bool canceled) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  // Copied because the entry is erased next, before any handler runs; a second release of the same
  // id then finds nothing and returns.
  const PointerState s = it->second;
  pointers_.erase(it);
  GameObject* over = Raycast(position);
  PointerEventData e{.pointerId = id,
                     .position = position,
                     .pressPosition = s.pressPosition,
                     .pointerCurrentRaycast = over,
                     .pointerPress = s.press.get(),
                     .canceled = canceled};
  // The object that was pressed gets its up event wherever the pointer ends, and also on
  // cancellation, so a press is not left open. Only the click below is withheld.
  Execute<IPointerUpHandler>(s.press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
  if (canceled) return;
  GameObject* click = s.click.get();
  // Compares handler objects, not graphics: pressing a button's label and releasing on its icon is
  // still a click, while releasing outside the button is not.
  if (click && HandlerUpwards<IPointerClickHandler>(over) == click)
    Execute<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
}
