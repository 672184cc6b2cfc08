#pragma once
// The world boxes of the volumes the driver looks for (signals, limit boards, obstacles, platform
// zones), kept from frame to frame: a box is worked out again only when the collider's shape
// settings or a transform between it and the root have been written since, so volumes that
// stand still cost a few compares a frame and the answer is always that of BoxOf now.
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "app/autopilot/RouteMap.h"
#include "platform/core/Object.h"

class Collider;
class Transform;

namespace autopilot {

class BoxCache {
 public:
  std::optional<OrientedBox> Of(const Collider& collider);
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    Handle<Collider> collider;
    std::optional<OrientedBox> box;
    // The shape settings the box was made from, and each transform up to the root with its
    // count of writes then.
    glm::vec3 center{0.0f}, size{0.0f};
    float radius = 0.0f, height = 0.0f;
    int direction = 0;
    int kind = 0;
    std::vector<std::pair<const Transform*, std::uint32_t>> chain;
  };
  static void Remember(const Collider& collider, Entry& e);
  static bool Current(const Collider& collider, const Entry& e);

  std::unordered_map<const Collider*, Entry> entries_;
};

}  // namespace autopilot
