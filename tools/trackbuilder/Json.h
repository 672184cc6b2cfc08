#pragma once
// Small helpers that write scene-file objects (see content/scenes/README.md): rounded numbers so
// the output is short and the same on every run, vectors, colours, and an object builder.
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace trackbuilder {

using Json = nlohmann::ordered_json;

// Millimetres are plenty for scenery; rounding keeps the files short and diff-friendly.
double Round(float v);
Json V3(const glm::vec3& v);
Json V2(const glm::vec2& v);
Json Rgba(const glm::vec4& c);
Json Ref(const std::string& path);  // "@path"

// A lit material of one colour; emission makes it glow in the dark (windows, lamps).
Json Material(const glm::vec3& color, const glm::vec3& emission = glm::vec3(0.0f), float specular = 0.1f);
Json UnlitMaterial(const glm::vec3& color);
Json BoxMesh(const glm::vec3& size);

class Obj {
 public:
  explicit Obj(const std::string& name);
  Obj& At(const glm::vec3& position);
  Obj& Rot(const glm::vec3& eulerDegrees);
  Obj& Yaw(float degrees) { return Rot({0.0f, degrees, 0.0f}); }
  Obj& Scale(const glm::vec3& s);
  Obj& Layer(int layer);
  Obj& Tag(const std::string& tag);
  Obj& Active(bool active);
  Obj& Add(Json component);
  Obj& Child(Json child);
  Obj& Child(const Obj& child) { return Child(child.json()); }
  // A MeshFilter and a MeshRenderer.
  Obj& Shape(Json mesh, Json material);
  const Json& json() const { return j_; }
  Json& json() { return j_; }

 private:
  Json j_;
};

// A named object that only shows a mesh.
Obj Visual(const std::string& name, const glm::vec3& position, const Json& mesh, const Json& material,
           float yaw = 0.0f, int layer = 0);

}  // namespace trackbuilder
