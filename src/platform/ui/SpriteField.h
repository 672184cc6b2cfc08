#pragma once
// How scene files name a sprite: an image library name (ImageLibrary.h, keeping its nine-slice
// borders) or a registered texture's name (the whole texture as one sprite); null for none.
// The same name always gives the same sprite object, so code may compare sprites.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "platform/core/Registry.h"
#include "platform/render/Texture2D.h"

// The sprite of that name, or nullptr.
std::shared_ptr<Sprite> FindSprite(std::string_view name);

template <>
struct FieldCodec<std::shared_ptr<Sprite>> {
  static void Read(const nlohmann::json& j, FieldContext& ctx, std::shared_ptr<Sprite>& out);
};
