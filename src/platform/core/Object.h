#pragma once
// The common root of GameObject and Component: an identity that survives the pointer.
//
// Destroyed objects are freed at the end of the frame. Code that keeps a pointer to something
// that may be destroyed holds a Handle and asks it for the pointer each time: a destroyed target
// reads as nullptr, as the game expects of a missing object.
#include <cstdint>

class Object {
 public:
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::uint64_t InstanceId() const { return id_; }
  // True from Destroy() until the object is freed.
  bool IsDestroying() const { return destroying_; }

  static bool IsAlive(std::uint64_t id);

 protected:
  Object();

 private:
  friend class Engine;
  std::uint64_t id_;
  bool destroying_ = false;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(T* p) : ptr_(p), id_(p ? p->InstanceId() : 0) {}  // NOLINT: implicit by design
  T* get() const { return ptr_ && Object::IsAlive(id_) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Handle& o) const { return get() == o.get(); }

 private:
  T* ptr_ = nullptr;
  std::uint64_t id_ = 0;
};
