#pragma once
// Routines: code that waits across frames, written as C++20 coroutines.
//
//   Routine Blink() {
//     for (;;) { lamp->SetActive(!lamp->activeSelf()); co_await WaitForSeconds{0.5f}; }
//   }
//   StartCoroutine(Blink());
//
// The engine resumes waiting routines after the frame's Updates. WaitForSeconds counts game time
// (it stands still while the time scale is 0); NextFrame resumes on the next frame whatever the
// time scale. A routine may co_await another Routine, which then runs to its end first.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

using RoutineId = std::uint64_t;

struct WaitForSeconds {
  float seconds;
};
struct WaitForSecondsRealtime {
  float seconds;
};
struct WaitUntil {
  std::function<bool()> condition;
};
struct WaitWhile {
  std::function<bool()> condition;
};
struct NextFrame {};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  enum class Wait { None, NextFrame, GameSeconds, RealSeconds, Until, While, Child };

  struct promise_type {
    Wait wait = Wait::None;
    double seconds = 0.0;  // length of a seconds wait; the scheduler turns it into a deadline
    std::function<bool()> condition;
    Handle child;  // a nested routine awaited by this one (owned by the scheduler once started)

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;

    std::suspend_always await_transform(WaitForSeconds w) {
      Set(Wait::GameSeconds, w.seconds);
      return {};
    }
    std::suspend_always await_transform(WaitForSecondsRealtime w) {
      Set(Wait::RealSeconds, w.seconds);
      return {};
    }
    std::suspend_always await_transform(WaitUntil w) {
      Set(Wait::Until, 0.0);
      condition = std::move(w.condition);
      return {};
    }
    std::suspend_always await_transform(WaitWhile w) {
      Set(Wait::While, 0.0);
      condition = std::move(w.condition);
      return {};
    }
    std::suspend_always await_transform(NextFrame) {
      Set(Wait::NextFrame, 0.0);
      return {};
    }
    std::suspend_always await_transform(Routine&& nested) {
      Set(Wait::Child, 0.0);
      child = std::exchange(nested.handle_, {});
      return {};
    }

   private:
    void Set(Wait w, double s) {
      wait = w;
      seconds = s;
      condition = nullptr;
    }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  // Gives the coroutine to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};
