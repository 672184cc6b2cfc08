/*
 * Turns a name into a shared sprite, trying the image library before the registered textures, and
 * lets the scene reader use the same lookup.
 */
#include "platform/ui/SpriteField.h"

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/render/ImageLibrary.h"
#include "platform/render/RenderAssets.h"

std::shared_ptr<Sprite> FindSprite(std::string_view name) {
  if (ImageLibrary::Has(name)) return ImageLibrary::Get(name);
  std::shared_ptr<Texture2D> texture = RenderAssets::FindTexture(name);
  if (!texture) return nullptr;
  // One sprite per texture, made on first use.
  static std::map<const Texture2D*, std::weak_ptr<Sprite>> made;
  auto& slot = made[texture.get()];
  // The weak entry does not keep the sprite alive, so an expired one is made again; the texture
  // check refuses a sprite that now holds another texture.
  if (auto s = slot.lock(); s && s->texture == texture) return s;
  auto s = Sprite::Create(texture);
  slot = s;
  return s;
}

void FieldCodec<std::shared_ptr<Sprite>>::Read(const nlohmann::json& j, FieldContext& ctx, std::shared_ptr<Sprite>& out) {
  if (j.is_null()) {
    out = nullptr;
    return;
  }
  if (!j.is_string()) {
    ctx.Error("a sprite is the name of an image or of a registered texture");
    return;
  }
  auto s = FindSprite(j.get<std::string>());
  // A failed lookup leaves the old value of out, while null clears it.
  if (!s) ctx.Error("unknown sprite \"" + j.get<std::string>() + "\"");
  else out = std::move(s);
}
