#pragma once
// What a tween does when it reaches its end: stop, start over from the beginning, or play back
// towards its start and then forwards again (ping-pong). Looping tweens run until stopped.
#include <optional>
#include <string_view>

#include "platform/core/Registry.h"

// The numbers are the order the scene data uses; keep them.
enum class Loop : int { none, restart, pingPong };

std::string_view LoopName(Loop loop);
// Case-insensitive; "loop" is accepted for restart. Nothing for an unknown name.
std::optional<Loop> LoopFromName(std::string_view name);

// Scene fields of type Loop accept a loop name or its number.
template <>
struct FieldCodec<Loop> {
  static void Read(const nlohmann::json& j, FieldContext& ctx, Loop& out);
};
