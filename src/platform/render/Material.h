#pragma once
// How a surface looks: colour, optional texture, lighting and blending.
//
// Materials are shared: many renderers point at one std::shared_ptr<Material>, and changing it
// changes them all (MeshRenderer::sharedMaterial). MeshRenderer::material() instead gives that
// renderer its own copy on first use, so a signal lamp can turn red without turning every lamp red.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "platform/core/Color.h"
#include "platform/render/Texture2D.h"

class Material {
 public:
  enum class Shading {
    Lit,    // directional light, point and spot lights, ambient, fog
    Unlit,  // colour x texture as it is (sky boxes, lamps' glowing glass, map sprites); fog still applies
  };
  enum class Blend {
    Opaque,       // depth-written, drawn first, front to back
    Transparent,  // alpha-blended, drawn after opaque, back to front, no depth writes
    Additive,     // glows, sparks; back to front, no depth writes
  };

  Material() = default;
  explicit Material(std::string n, const Color& c = Color::White()) : name(std::move(n)), color(c) {}
  static std::shared_ptr<Material> Create(std::string name, const Color& color,
                                          std::shared_ptr<Texture2D> texture = nullptr) {
    auto m = std::make_shared<Material>(std::move(name), color);
    m->mainTexture = std::move(texture);
    return m;
  }

  std::string name;
  Color color = Color::White();         // multiplied with the texture and the vertex colours
  std::shared_ptr<Texture2D> mainTexture;  // nullptr: plain colour
  glm::vec2 mainTextureScale{1.0f};     // uv tiling
  glm::vec2 mainTextureOffset{0.0f};
  glm::vec3 emission{0.0f};             // added light of its own (lit windows, headlamp glass)
  float specular = 0.15f;               // strength of the sun's highlight, 0 for matte ground
  float shininess = 24.0f;
  Shading shading = Shading::Lit;
  Blend blend = Blend::Opaque;
  bool twoSided = false;                // draw back faces too (thin walls, leaves, flags)
  bool fog = true;                      // affected by the scene's fog
  int renderQueue = 0;                  // within a blend group, lower draws first

  bool IsTransparent() const { return blend != Blend::Opaque; }
};
