/*
 * Loads a JSON list of timed input events and replays it as raw events. LoadText checks every
 * entry and replaces the current script only if none has a problem; Start then registers the
 * object as a source of an InputSystem, whose input phase calls Poll. Poll advances a frame count
 * and a clock, pushes delayed events that have come due, and passes due entries to Fire in file
 * order. Element entries ask the shared gLocator for a screen point and press it with a synthetic
 * finger. Errors met during playback are logged and collected, and the script carries on.
 */
#include "platform/input/ScriptedInput.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <limits>
#include <optional>
#include <set>
#include <sstream>

#include "platform/core/JsonInput.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace {

using json = nlohmann::json;
using Target = ScriptEvent::Target;
using Action = ScriptEvent::Action;

// One locator serves all ScriptedInput objects and is not deleted here. While it is null, element
// presses, clicks and drags end in a run error.
ScriptElementLocator* gLocator = nullptr;

// Backend ids of the script's own fingers; far from any real device's.
constexpr std::int64_t kTouchPointerBase = 0x5C000000;
// A separate range from the script's touches, which use kTouchPointerBase + 0 to 9, so a touch and
// a pressed element can be down together without sharing an id.
constexpr std::int64_t kElementPointerBase = 0x5D000000;
constexpr std::size_t kMaxReported = 20;

// Byte offsets at which the elements of a top-level JSON array start. The text has already been
// parsed, so it is well-formed.
std::vector<std::size_t> TopLevelElementOffsets(std::string_view text) {
  // A single pass tracks nesting depth and whether it is inside a string, so brackets and commas
  // within strings or nested values are not taken for separators. For [{"a":1}, 5] the result is 1
  // and 10.
  std::vector<std::size_t> out;
  int depth = 0;
  bool inString = false;
  bool expectElement = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Steps over the escaped character, so an escaped quote does not end the string.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
    // Has to come before the bracket handling below, because an element's own opening bracket
    // raises depth to 2. The test for ']' keeps an empty array from yielding an offset.
    if (depth == 1 && expectElement && c != ']') {
      out.push_back(i);
      expectElement = false;
    }
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') {
      if (++depth == 1) expectElement = true;
    } else if (c == ']' || c == '}') --depth;
    else if (c == ',' && depth == 1) expectElement = true;
  }
  return out;
}

int LineAt(std::string_view text, std::size_t offset) {
  // Lines count from 1: the number of newlines before the offset, plus one. The offset is clamped
  // to the text's size.
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(std::min(offset, text.size())), '\n'));
}

struct ActionName {
  std::string_view name;
  Action action;
};

// The lists are static, so the returned reference stays valid. They drive both the check in
// ReadEntry and the choices printed in its messages. The same word can differ by target: "press"
// on a key is a down and an up, while on an element it holds until a "release".
const std::vector<ActionName>& ActionsFor(Target t) {
  static const std::vector<ActionName> key = {{"down", Action::Down}, {"up", Action::Up}, {"press", Action::Press}};
  static const std::vector<ActionName> touch = {{"began", Action::Began},
                                                {"moved", Action::Moved},
                                                {"ended", Action::Ended},
                                                {"canceled", Action::Canceled},
                                                {"tap", Action::Tap}};
  static const std::vector<ActionName> mouse = {
      {"down", Action::Down}, {"up", Action::Up}, {"move", Action::Move}, {"click", Action::Click}};
  static const std::vector<ActionName> element = {
      {"press", Action::Press}, {"release", Action::Release}, {"click", Action::Click}, {"drag", Action::Drag}};
  switch (t) {
    case Target::Key: return key;
    case Target::Touch: return touch;
    case Target::Mouse: return mouse;
    case Target::Element: return element;
  }
  return key;
}

std::string ActionList(Target t) {
  std::string s;
  for (const ActionName& a : ActionsFor(t)) {
    if (!s.empty()) s += ", ";
    s += '"';
    s += a.name;
    s += '"';
  }
  return s;
}

// The result is both the JSON field looked up in an entry and the word used for the target in
// messages.
std::string_view TargetField(Target t) {
  switch (t) {
    case Target::Key: return "key";
    case Target::Touch: return "touch";
    case Target::Mouse: return "mouse";
    case Target::Element: return "element";
  }
  return "";
}

bool ReadPoint(const json& j, glm::vec2& out) {
  if (!j.is_array() || j.size() != 2) return false;
  const auto x = JsonInput::Float(j[0]), y = JsonInput::Float(j[1]);
  if (!x || !y) return false;
  // Written only when both coordinates are numbers, so a failed read leaves out as it was.
  out = {*x, *y};
  return true;
}

// A whole number within [lo, hi], however the file writes it.
std::optional<std::int64_t> WholeNumberIn(const json& j, std::int64_t lo, std::int64_t hi) {
  const auto n = JsonInput::WholeNumber(j);
  if (!n || *n < lo || *n > hi) return std::nullopt;
  return n;
}

// Checks one entry; problems go to `problems` without the "file: entry n" prefix.
ScriptEvent ReadEntry(const json& j, std::vector<std::string>& problems) {
  // Gathers as many problems as it can, so one load can report them together. It returns early
  // only when the entry is not an object or has no single target, since the later checks depend on
  // the target. A field that fails keeps its default, which never gets played because LoadText
  // rejects the whole script on any problem.
  ScriptEvent e;
  if (!j.is_object()) {
    problems.push_back("expected an object like {\"t\": 1.5, \"key\": \"Space\", \"action\": \"down\"}");
    return e;
  }
  // "comment" is accepted but not read anywhere below, which leaves room for notes in a file that
  // is parsed with ignoreComments off.
  static const std::set<std::string, std::less<>> known = {"t",     "frame",  "key",    "touch", "mouse", "element",
                                                           "action", "value", "finger", "button", "hold",  "comment"};
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!known.count(it.key())) problems.push_back("unknown field \"" + it.key() + "\"");

  const bool hasT = j.contains("t"), hasFrame = j.contains("frame");
  // The two flags are equal when both fields are present or both are absent, and either case is an
  // error.
  if (hasT == hasFrame) {
    problems.push_back(hasT ? "has both \"t\" and \"frame\"; give one" : "needs \"t\" (seconds) or \"frame\"");
  } else if (hasT) {
    if (!j["t"].is_number() || j["t"].get<double>() < 0.0) problems.push_back("\"t\" must be a number of seconds >= 0");
    else e.time = j["t"].get<double>();
  } else {
    const auto frame = WholeNumberIn(j["frame"], 0, std::numeric_limits<std::int64_t>::max());
    if (!frame) problems.push_back("\"frame\" must be a whole number >= 0");
    else e.frame = *frame;
  }

  int targets = 0;
  for (Target t : {Target::Key, Target::Touch, Target::Mouse, Target::Element})
    if (j.contains(std::string(TargetField(t)))) {
      e.target = t;
      ++targets;
    }
  if (targets != 1) {
    problems.push_back(targets == 0 ? "needs one of \"key\", \"touch\", \"mouse\" or \"element\""
                                    : "names more than one of \"key\", \"touch\", \"mouse\" and \"element\"");
    return e;
  }
  // Exactly one target field is known to exist here; operator[] on a const json object must not be
  // given a missing key.
  const json& what = j[std::string(TargetField(e.target))];
  switch (e.target) {
    case Target::Key:
      if (!what.is_string()) problems.push_back("\"key\" must be a key name such as \"Space\"");
      else if (auto k = KeyFromName(what.get<std::string>())) e.key = *k;
      else problems.push_back("unknown key \"" + what.get<std::string>() + "\"");
      break;
    case Target::Touch:
    case Target::Mouse:
      if (!ReadPoint(what, e.point))
        problems.push_back("\"" + std::string(TargetField(e.target)) + "\" must be a screen point [x, y] in pixels");
      break;
    case Target::Element:
      if (!what.is_string() || what.get<std::string>().empty()) problems.push_back("\"element\" must be an object name");
      else e.element = what.get<std::string>();
      break;
  }

  if (!j.contains("action") || !j["action"].is_string()) {
    problems.push_back("needs \"action\": one of " + ActionList(e.target));
  } else {
    const std::string a = j["action"].get<std::string>();
    bool found = false;
    for (const ActionName& n : ActionsFor(e.target))
      if (n.name == a) {
        e.action = n.action;
        found = true;
      }
    if (!found)
      problems.push_back("\"" + a + "\" is not an action for a " + std::string(TargetField(e.target)) + "; use one of " +
                         ActionList(e.target));
  }

  // "value" and "hold" are tied to element drags and refused elsewhere, so a misplaced field is
  // reported and not silently ignored.
  const bool drag = e.target == Target::Element && e.action == Action::Drag;
  if (j.contains("value")) {
    if (!drag) problems.push_back("\"value\" belongs to element drags only");
    else if (const auto value = JsonInput::Float(j["value"])) e.value = *value;
    else problems.push_back("\"value\" must be a number");
  } else if (drag) {
    problems.push_back("a drag needs \"value\": the slider value to drag to");
  }
  if (j.contains("hold")) {
    if (!drag) problems.push_back("\"hold\" belongs to element drags only");
    else if (!j["hold"].is_boolean()) problems.push_back("\"hold\" must be true or false");
    else e.hold = j["hold"].get<bool>();
  }
  if (j.contains("finger")) {
    if (e.target != Target::Touch) problems.push_back("\"finger\" belongs to touches only");
    else if (!j["finger"].is_number_integer() || !WholeNumberIn(j["finger"], 0, 9))
      problems.push_back("\"finger\" must be a whole number from 0 to 9");
    else e.finger = static_cast<int>(*WholeNumberIn(j["finger"], 0, 9));
  }
  if (j.contains("button")) {
    if (e.target != Target::Mouse) problems.push_back("\"button\" belongs to mouse events only");
    else if (!j["button"].is_number_integer() || !WholeNumberIn(j["button"], 0, 2))
      problems.push_back("\"button\" must be 0 (left), 1 (right) or 2 (middle)");
    else e.button = static_cast<int>(*WholeNumberIn(j["button"], 0, 2));
  }
  return e;
}

std::string StripJsonPrefix(std::string message) {
  // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." -> "parse error at ..."
  if (!message.empty() && message[0] == '[') {
    const auto close = message.find("] ");
    if (close != std::string::npos) message.erase(0, close + 2);
  }
  return message;
}

}  // namespace

// Stopping removes this object from the InputSystem, which would otherwise go on polling a
// destroyed source.
ScriptedInput::~ScriptedInput() { Stop(); }

void ScriptedInput::SetElementLocator(ScriptElementLocator* locator) { gLocator = locator; }
ScriptElementLocator* ScriptedInput::elementLocator() { return gLocator; }

bool ScriptedInput::LoadFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = path + ": cannot open the input script";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return LoadText(text.str(), path, error);
}

// Works on local variables until every check has passed, so a failed load leaves the current
// script, its position and its playback untouched.
bool ScriptedInput::LoadText(std::string_view text, std::string_view sourceName, std::string* error) {
  const std::string src(sourceName);
  std::string parseError;
  std::optional<json> parsed = JsonInput::Parse(text, /*ignoreComments=*/false, parseError);
  if (!parsed) {
    if (error) *error = src + ": " + StripJsonPrefix(parseError);
    return false;
  }
  const json doc = std::move(*parsed);
  if (!doc.is_array()) {
    if (error) *error = src + ": expected a list of events: [{\"t\": 1.5, \"key\": \"Space\", \"action\": \"down\"}, ...]";
    return false;
  }

  const std::vector<std::size_t> offsets = TopLevelElementOffsets(text);
  std::vector<ScriptEvent> events;
  std::vector<std::string> problems;
  // Seconds and frames are ordered separately, as the two cannot be compared before playback. With
  // "t" 1, "frame" 5, "t" 0.5, the third entry is reported against the first.
  std::optional<double> lastTime;
  std::optional<std::int64_t> lastFrame;
  int lastTimeEntry = 0, lastFrameEntry = 0;
  for (std::size_t i = 0; i < doc.size(); ++i) {
    const int entry = static_cast<int>(i) + 1;
    const int line = i < offsets.size() ? LineAt(text, offsets[i]) : 0;
    const std::string where = src + ": entry " + std::to_string(entry) + " (line " + std::to_string(line) + "): ";
    std::vector<std::string> own;
    ScriptEvent e = ReadEntry(doc[i], own);
    e.entry = entry;
    e.line = line;
    // Entries run in file order; a moment earlier than the one above would silently run late.
    if (e.time) {
      if (lastTime && *e.time < *lastTime)
        own.push_back("\"t\" " + fmt::format("{}", *e.time) + " is earlier than entry " + std::to_string(lastTimeEntry) +
                      "'s " + fmt::format("{}", *lastTime) + "; entries run in file order");
      // Updated even after a complaint, so each entry is compared with the nearest one above it
      // that has the same kind of moment. Times 2, 1, 1.5 give one problem, at the second entry.
      lastTime = e.time;
      lastTimeEntry = entry;
    }
    if (e.frame) {
      if (lastFrame && *e.frame < *lastFrame)
        own.push_back("\"frame\" " + std::to_string(*e.frame) + " is earlier than entry " + std::to_string(lastFrameEntry) +
                      "'s " + std::to_string(*lastFrame) + "; entries run in file order");
      lastFrame = e.frame;
      lastFrameEntry = entry;
    }
    for (const std::string& p : own) problems.push_back(where + p);
    events.push_back(std::move(e));
  }
  if (!problems.empty()) {
    if (error) {
      std::string all;
      // Lists the first kMaxReported problems and counts the rest: 25 problems give 20 lines and
      // "... and 5 more problems".
      for (std::size_t i = 0; i < problems.size() && i < kMaxReported; ++i) all += (i ? "\n" : "") + problems[i];
      if (problems.size() > kMaxReported)
        all += "\n... and " + std::to_string(problems.size() - kMaxReported) + " more problems";
      *error = all;
    }
    return false;
  }
  // A successful load also ends playback, so Start must be called before the new script runs.
  Stop();
  source_ = src;
  events_ = std::move(events);
  next_ = 0;
  runErrors_.clear();
  heldElements_.clear();
  later_.clear();
  return true;
}

// Rewinds to the first entry, so the same script can be run again. runErrors_ is kept across
// restarts, as only LoadText clears it, and nextElementPointer_ is not rewound either.
void ScriptedInput::Start(InputSystem& input) {
  // Detaches from the previous InputSystem first; otherwise a start on a different one would leave
  // this source polled by both.
  Stop();
  input_ = &input;
  clockStarted_ = false;
  frameIndex_ = 0;
  elapsed_ = 0.0;
  next_ = 0;
  later_.clear();
  heldElements_.clear();
  input.AddSource(this);
}

// A null input_ means not running, so repeated calls do nothing. Calling it during Poll is allowed
// for, because OnInput loops over a copy of its sources.
void ScriptedInput::Stop() {
  if (input_) input_->RemoveSource(this);
  input_ = nullptr;
}

bool ScriptedInput::Due(const ScriptEvent& e) const {
  // The small tolerance makes up for rounding in the summed frame times: an entry at 0.1 fires
  // when elapsed_ is 0.0999995 and does not slip a frame.
  if (e.time) return elapsed_ + 1e-6 >= *e.time;
  return e.frame && frameIndex_ >= *e.frame;
}

// The first poll is frame 0 at time 0, so entries at 0 fire at once; the counters advance from the
// second poll on. At a steady 60 frames a second, "t" 0.05 fires on the fourth poll. An entry that
// is not yet due holds back all those after it, so a "frame" 0 placed after a "t" 5 waits the five
// seconds as well.
void ScriptedInput::Poll(InputSystem& input) {
  if (!clockStarted_) {
    clockStarted_ = true;
  } else {
    ++frameIndex_;
    elapsed_ += static_cast<double>(Time::unscaledDeltaTime);
  }
  // Delayed events are pushed before this poll's new entries, so a pending lift is queued ahead of
  // whatever the script does next. Each is pushed in the same step that removes it, and so goes
  // out once.
  std::erase_if(later_, [&](const Later& l) {
    if (l.frame > frameIndex_) return false;
    input.Push(l.event);
    return true;
  });
  while (next_ < events_.size() && Due(events_[next_])) Fire(events_[next_++], input);
}

void ScriptedInput::RunError(const ScriptEvent& e, const std::string& message) {
  std::string line = source_ + ": entry " + std::to_string(e.entry) + " (line " + std::to_string(e.line) + "): " + message;
  Log::Error("{}", line);
  runErrors_.push_back(std::move(line));
}

// Only queues raw events. Actions with two halves, such as a click or a tap, push both at once and
// rely on InputSystem to hold the release back until the frame after the press.
void ScriptedInput::Fire(const ScriptEvent& e, InputSystem& input) {
  using R = RawInputEvent;
  switch (e.target) {
    case Target::Key:
      // Press is neither Up nor Down, so it passes both tests and queues the pair.
      if (e.action != Action::Up) input.Push(R::KeyPressed(e.key));
      if (e.action != Action::Down) input.Push(R::KeyReleased(e.key));
      return;
    case Target::Mouse:
      switch (e.action) {
        case Action::Move: input.Push(R::MouseMoved(e.point)); return;
        case Action::Down: input.Push(R::MousePressed(e.button, e.point)); return;
        case Action::Up: input.Push(R::MouseReleased(e.button, e.point)); return;
        // ReadEntry lets only Click reach this branch for a mouse entry.
        default:
          input.Push(R::MousePressed(e.button, e.point));
          input.Push(R::MouseReleased(e.button, e.point));
          return;
      }
    case Target::Touch: {
      const std::int64_t p = kTouchPointerBase + e.finger;
      switch (e.action) {
        case Action::Began: input.Push(R::FingerDown(p, e.point)); return;
        case Action::Moved: input.Push(R::FingerMove(p, e.point)); return;
        case Action::Ended: input.Push(R::FingerUp(p, e.point)); return;
        case Action::Canceled: input.Push(R::FingerCancel(p, e.point)); return;
        default:
          input.Push(R::FingerDown(p, e.point));
          input.Push(R::FingerUp(p, e.point));
          return;
      }
    }
    case Target::Element:
      break;
  }

  // Handled before the locator is needed: the lift uses the finger and position stored at the
  // press, so it works even if the element has since moved or can no longer be found.
  if (e.action == Action::Release) {
    auto it = heldElements_.find(e.element);
    if (it == heldElements_.end()) {
      RunError(e, "\"" + e.element + "\" is not pressed; nothing to release");
      return;
    }
    input.Push(R::FingerUp(it->second.pointer, it->second.position));
    heldElements_.erase(it);
    return;
  }
  if (!gLocator) {
    RunError(e, "no interface is loaded to find \"" + e.element + "\" on the screen");
    return;
  }
  // heldElements_ keeps one finger per element name. A second held press would overwrite the first
  // finger's id, and no release could then lift it. Clicks and drags without "hold" store nothing
  // there, so they are not refused.
  if ((e.action == Action::Press || (e.action == Action::Drag && e.hold)) && heldElements_.count(e.element)) {
    RunError(e, "\"" + e.element + "\" is already pressed");
    return;
  }
  std::string why;
  // Each attempt takes a fresh id, even one the locator then turns down. A reused id could belong
  // to a finger that is still down, and InputSystem would ignore the new press.
  const std::int64_t pointer = kElementPointerBase + nextElementPointer_++;
  if (e.action == Action::Drag) {
    const auto drag = gLocator->SliderDrag(e.element, e.value, &why);
    if (!drag) {
      RunError(e, why);
      return;
    }
    // Down this frame, the move on the next (a finger's first frame is never skipped), the lift
    // one frame later so the game's Update sees the dragged value before anything reacts to the
    // release (a spring-back slider returns to the middle on release).
    input.Push(R::FingerDown(pointer, drag->from));
    input.Push(R::FingerMove(pointer, drag->to));
    // A held drag stores its end point, so the later release lifts the finger where it rests.
    // Without "hold", a drag fired in frame 10 with nothing else queued goes down in 10, moves in
    // 11 and gets its lift pushed in 12.
    if (e.hold) heldElements_[e.element] = {pointer, drag->to};
    else later_.push_back({frameIndex_ + 2, R::FingerUp(pointer, drag->to)});
    return;
  }
  const auto point = gLocator->PressPoint(e.element, &why);
  if (!point) {
    RunError(e, why);
    return;
  }
  input.Push(R::FingerDown(pointer, *point));
  // A press waits in heldElements_ for its "release" entry, while a click queues its lift at the
  // same point straight away.
  if (e.action == Action::Press) heldElements_[e.element] = {pointer, *point};
  else input.Push(R::FingerUp(pointer, *point));
}
