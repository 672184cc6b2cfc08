#pragma once
// Inside the physics world (not for components): trigger volumes by x/z cell, so each collider of
// a body finds the volumes near it without a tree walk. Volumes spanning many cells are kept
// apart and checked by everyone.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <LinearMath/btVector3.h>

#include "platform/physics/PhysicsWorld.h"

class TriggerVolumeGrid {
 public:
  using Id = PhysicsWorld::Id;

  // Files the volume under every cell its bounding box touches (again, if it was filed before).
  void Insert(Id id, const btVector3& lo, const btVector3& hi);
  void Remove(Id id);

  // Calls f(id) for the volumes filed near the box, and for every large one; a volume in several
  // of the cells is met more than once.
  template <class F>
  void Query(const btVector3& lo, const btVector3& hi, F&& f) const {
    int x0, x1, z0, z1;
    Range(lo, hi, x0, x1, z0, z1);
    for (int x = x0; x <= x1; ++x)
      for (int z = z0; z <= z1; ++z) {
        auto c = cells_.find(Key(x, z));
        if (c != cells_.end())
          for (Id id : c->second) f(id);
      }
    for (Id id : large_) f(id);
  }

 private:
  static constexpr float kCell = 16.0f;
  static constexpr std::size_t kMaxCells = 64;

  static std::int64_t Key(int x, int z) {
    return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::int64_t>(static_cast<std::uint32_t>(z));
  }
  static void Range(const btVector3& lo, const btVector3& hi, int& x0, int& x1, int& z0, int& z1);

  std::unordered_map<std::int64_t, std::vector<Id>> cells_;
  std::vector<Id> large_;
  std::unordered_map<Id, std::vector<std::int64_t>> keys_;
};
