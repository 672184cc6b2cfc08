#pragma once
// Pictures that scenes and code name by a string ("button", "particle_soft"): each is drawn by a
// function registered under its name, made once on first use and shared afterwards. The engine
// registers a few generic ones (ParticleTextures.cpp); a game registers its own art the same way,
// from static registration objects in its files:
//
//   static const ImageRegistration kStar("star", [] { return DrawStar(); });
//
// Sprite fields, material textures and particle systems look names up here.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Texture2D.h"

namespace ImageLibrary {

using Maker = std::function<std::shared_ptr<Sprite>()>;

// One name, one picture: registering a name twice is a mistake, logged, and the later maker wins.
void Register(std::string name, Maker make);
bool Has(std::string_view name);
// The picture of that name (its texture named after it unless the maker named it), or nullptr
// with a log line for a name nobody registered.
std::shared_ptr<Sprite> Get(std::string_view name);
// Every registered name, in alphabetical order.
std::vector<std::string_view> Names();

}  // namespace ImageLibrary

// Registers a picture while the program starts.
struct ImageRegistration {
  ImageRegistration(std::string name, ImageLibrary::Maker make) { ImageLibrary::Register(std::move(name), std::move(make)); }
};
