#pragma once
// The passengers waiting at one station, one record per station on the level controller. A plain
// record authored in the scene, not a component: scene files give it as
//   {"_characterInStationLeftSide": ["@Level3/Station1/P1", ...], "_characterInStationRightSide": [...]}
#include <vector>

#include "platform/core/Registry.h"

class GameObject;

struct StationCharacters {
  std::vector<GameObject*> _characterInStationLeftSide;   // on the left-hand platform
  std::vector<GameObject*> _characterInStationRightSide;  // on the right-hand platform
};

template <>
struct FieldCodec<StationCharacters> {
  static void Read(const nlohmann::json& j, FieldContext& ctx, StationCharacters& out);
};
