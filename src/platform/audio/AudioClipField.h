#pragma once
// Scene files name clips by their synthesised name: "_HornClip": "horn". An unknown name is a
// scene error; null leaves the field empty.
#include "platform/audio/AudioClip.h"
#include "platform/core/Registry.h"

template <>
struct FieldCodec<AudioClipPtr> {
  static void Read(const nlohmann::json& j, FieldContext& ctx, AudioClipPtr& out);
};
