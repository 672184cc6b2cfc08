/*
 * Converts Loop values to and from their scene names; the field reader sends strings through
 * LoopFromName and checks numbers against 0 to 2.
 */
#include "platform/tween/Loop.h"

#include <array>

#include "platform/tween/NamedEnum.h"

namespace {
// Indexed by the enum's value in both directions, so the order must match Loop.
constexpr std::array<std::string_view, 3> kLoopNames = {"none", "restart", "pingPong"};
}  // namespace

std::string_view LoopName(Loop loop) {
  const int i = static_cast<int>(loop);
  return i >= 0 && i < 3 ? kLoopNames[static_cast<std::size_t>(i)] : std::string_view("none");
}

std::optional<Loop> LoopFromName(std::string_view name) {
  if (tween_detail::EqualsIgnoringCase(name, "loop")) return Loop::restart;
  for (int i = 0; i < 3; ++i)
    if (tween_detail::EqualsIgnoringCase(kLoopNames[static_cast<std::size_t>(i)], name)) return static_cast<Loop>(i);
  return std::nullopt;
}

void FieldCodec<Loop>::Read(const nlohmann::json& j, FieldContext& ctx, Loop& out) {
  tween_detail::ReadNamedEnum(j, ctx, out, 3, "loop type", LoopFromName);
}
