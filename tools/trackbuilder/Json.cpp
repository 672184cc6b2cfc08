/*
 * Turns vectors, colours, references and materials into JSON values and builds scene objects from
 * them. Obj wraps the JSON of one object, and its setters return the object itself so that calls
 * can be chained. Visual combines these into a placed mesh.
 */
#include "trackbuilder/Json.h"

#include <cmath>

namespace trackbuilder {

// Works in double, so 0.1f is written as 0.1 and not as 0.10000000149. A value like -0.0004 rounds
// to zero.
double Round(float v) {
  const double r = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
  return r == 0.0 ? 0.0 : r;  // no "-0.0" in the files
}

Json V3(const glm::vec3& v) { return Json::array({Round(v.x), Round(v.y), Round(v.z)}); }
Json V2(const glm::vec2& v) { return Json::array({Round(v.x), Round(v.y)}); }
Json Rgba(const glm::vec4& c) { return Json::array({Round(c.r), Round(c.g), Round(c.b), Round(c.a)}); }
Json Ref(const std::string& path) { return "@" + path; }

// Black emission is left out, while specular is written even when zero.
Json Material(const glm::vec3& color, const glm::vec3& emission, float specular) {
  Json m{{"color", V3(color)}};
  if (emission != glm::vec3(0.0f)) m["emission"] = V3(emission);
  m["specular"] = Round(specular);
  return m;
}

Json UnlitMaterial(const glm::vec3& color) { return Json{{"color", V3(color)}, {"shading", "Unlit"}}; }

Json BoxMesh(const glm::vec3& size) { return Json{{"primitive", "Box"}, {"size", V3(size)}}; }

Obj::Obj(const std::string& name) { j_["name"] = name; }
Obj& Obj::At(const glm::vec3& p) {
  j_["position"] = V3(p);
  return *this;
}
// A zero rotation writes nothing, so it does not clear one set earlier.
Obj& Obj::Rot(const glm::vec3& e) {
  if (e != glm::vec3(0.0f)) j_["rotation"] = V3(e);
  return *this;
}
Obj& Obj::Scale(const glm::vec3& s) {
  j_["scale"] = V3(s);
  return *this;
}
Obj& Obj::Layer(int layer) {
  if (layer != 0) j_["layer"] = layer;
  return *this;
}
Obj& Obj::Tag(const std::string& tag) {
  j_["tag"] = tag;
  return *this;
}
Obj& Obj::Active(bool active) {
  j_["active"] = active;
  return *this;
}
// Components keep the order of the calls, which matters to code that picks one by index.
Obj& Obj::Add(Json component) {
  j_["components"].push_back(std::move(component));
  return *this;
}
// The child is taken by value, so finish it before attaching it.
Obj& Obj::Child(Json child) {
  j_["children"].push_back(std::move(child));
  return *this;
}
Obj& Obj::Shape(Json mesh, Json material) {
  Add(Json{{"type", "MeshFilter"}, {"mesh", std::move(mesh)}});
  return Add(Json{{"type", "MeshRenderer"}, {"sharedMaterial", std::move(material)}});
}

Obj Visual(const std::string& name, const glm::vec3& position, const Json& mesh, const Json& material, float yaw,
           int layer) {
  Obj o(name);
  o.At(position).Yaw(yaw).Layer(layer).Shape(mesh, material);
  return o;
}

}  // namespace trackbuilder
