/*
 * Reads a station's left and right passenger lists from JSON, leaving each list to the vector
 * codec. Anything but an object reports an error and leaves the output untouched; a missing key
 * leaves its list as it was.
 */
#include "level/StationCharacters.h"

#include <nlohmann/json.hpp>

void FieldCodec<StationCharacters>::Read(const nlohmann::json& j, FieldContext& ctx, StationCharacters& out) {
  if (!j.is_object()) {
    ctx.Error("a station's passengers are an object with _characterInStationLeftSide and _characterInStationRightSide");
    return;
  }
  if (auto it = j.find("_characterInStationLeftSide"); it != j.end())
    FieldCodec<std::vector<GameObject*>>::Read(*it, ctx, out._characterInStationLeftSide);
  if (auto it = j.find("_characterInStationRightSide"); it != j.end())
    FieldCodec<std::vector<GameObject*>>::Read(*it, ctx, out._characterInStationRightSide);
}
