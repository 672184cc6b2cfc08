/*
 * Turns names and JSON descriptions from scene files into shared meshes, materials and textures.
 * The FieldCodec readers at the end call MeshFromJson, MaterialFromJson or FindTexture; these try
 * the registered names first, and the mesh and material paths then go through a cache keyed by the
 * description, which builds an object only when no living one matches. Errors travel as text: a
 * builder returns nullptr with the message set, and the codec passes it to the context. The
 * registered tables own their assets while the cache only watches its own, and both are
 * process-wide statics without a lock, so calls must not overlap between threads.
 */
#include "platform/render/RenderAssets.h"

#include <map>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <nlohmann/json.hpp>

#include "platform/core/JsonInput.h"
#include "platform/core/Log.h"
#include "platform/render/ImageLibrary.h"
#include "platform/render/MeshFactory.h"

namespace RenderAssets {
namespace {

// One table for each asset type, so a mesh and a material may share a name. The transparent
// std::less<> lets find take a string_view without building a string.
template <class T>
std::map<std::string, std::shared_ptr<T>, std::less<>>& Table() {
  static std::map<std::string, std::shared_ptr<T>, std::less<>> table;
  return table;
}

template <class T>
std::shared_ptr<T> Lookup(std::string_view name) {
  auto& t = Table<T>();
  auto it = t.find(name);
  return it == t.end() ? nullptr : it->second;
}

// Optional fields of a mesh or material: an absent field keeps the fallback; a field of the wrong
// type, or a number outside what the value can hold, is an error (set once, the first one found).
class Fields {
 public:
  // Keeps references to both arguments, so the JSON and the error string must outlive this reader.
  Fields(const nlohmann::json& j, std::string& error) : j_(j), error_(error) {}

  // A bad value still returns the fallback, so a caller can read several fields in a row and ask
  // Failed() once before using them.
  float Num(const char* key, float fallback) {
    const auto it = Find(key);
    if (!it) return fallback;
    if (const auto f = JsonInput::Float(**it)) return *f;
    Fail(key, "a number");
    return fallback;
  }
  // The limits apply to the number as written, before the fraction is dropped: with a range of 3
  // to 1024, both 2.9 and 1024.5 are refused.
  int Count(const char* key, int fallback, int lo, int hi) {
    const auto it = Find(key);
    if (!it) return fallback;
    // Written as a number, counted as a whole one: 2.5 segments are 2, as they always were.
    const auto f = JsonInput::Float(**it);
    // The range test has to come before the cast, because converting a float that does not fit an
    // int is undefined.
    if (f && *f >= static_cast<float>(lo) && *f <= static_cast<float>(hi)) return static_cast<int>(*f);
    Fail(key, fmt::format("a number from {} to {}", lo, hi));
    return fallback;
  }
  bool Bool(const char* key, bool fallback) {
    const auto it = Find(key);
    if (!it) return fallback;
    if ((*it)->is_boolean()) return (*it)->get<bool>();
    Fail(key, "true or false");
    return fallback;
  }
  std::string String(const char* key, const char* fallback) {
    const auto it = Find(key);
    if (!it) return fallback;
    if ((*it)->is_string()) return (*it)->get<std::string>();
    Fail(key, "a text");
    return fallback;
  }
  bool Failed() const { return failed_; }

 private:
  // Gives nothing for a missing key and also when the JSON is not an object. A key that holds null
  // counts as present, so its type is still checked.
  std::optional<nlohmann::json::const_iterator> Find(const char* key) const {
    if (!j_.is_object()) return std::nullopt;
    const auto it = j_.find(key);
    if (it == j_.end()) return std::nullopt;
    return it;
  }
  // Only the first failure writes the message. The key must exist in j_, as indexing a const JSON
  // object by a missing key is undefined; the readers above get here only after Find has
  // succeeded.
  void Fail(const char* key, const std::string& what) {
    if (failed_) return;
    failed_ = true;
    error_ = fmt::format("\"{}\" must be {}, got {}", key, what, JsonInput::Preview(j_[key]));
  }

  const nlohmann::json& j_;
  std::string& error_;
  bool failed_ = false;
};

// Needs at least n numbers and ignores any beyond them, which lets a four-part colour pass a read
// of three. On failure out may already be partly written, so callers drop the target. They pass
// the address of x and rely on the components lying next to each other.
bool ReadVec(const nlohmann::json& j, int n, float* out) {
  if (!j.is_array() || int(j.size()) < n) return false;
  for (int i = 0; i < n; ++i) {
    const auto f = JsonInput::Float(j[static_cast<std::size_t>(i)]);
    if (!f) return false;
    out[i] = *f;
  }
  return true;
}

// Past these a mesh would take more memory than any scene should ask for.
constexpr int kMaxSegments = 1024;
constexpr int kMaxCells = 1024;

// Gets the same Fields reader as Primitive, which checks it once more after the return. That
// catches a bad field the chosen branch does not test itself, such as "segments" on a Box.
std::shared_ptr<Mesh> PrimitiveMesh(std::string_view kind, const nlohmann::json& o, Fields& f, std::string& error) {
  const int segments = f.Count("segments", 24, 3, kMaxSegments);
  if (kind == "Box") {
    glm::vec3 size(1.0f);
    // Without "size" the box stays 1 x 1 x 1, which is also what the plain name "Box" gives.
    if (o.contains("size") && !ReadVec(o["size"], 3, &size.x)) {
      error = "\"size\" must be [x, y, z]";
      return nullptr;
    }
    return MeshFactory::Box(size);
  }
  if (kind == "Cylinder") {
    const float radius = f.Num("radius", 0.5f), height = f.Num("height", 2.0f);
    return f.Failed() ? nullptr : MeshFactory::Cylinder(radius, height, segments);
  }
  if (kind == "Cone") {
    const float radius = f.Num("radius", 0.5f), height = f.Num("height", 1.0f);
    return f.Failed() ? nullptr : MeshFactory::Cone(radius, height, segments);
  }
  if (kind == "Sphere") {
    const float radius = f.Num("radius", 0.5f);
    const int rings = f.Count("rings", 16, 2, kMaxSegments);
    return f.Failed() ? nullptr : MeshFactory::Sphere(radius, segments, rings);
  }
  if (kind == "Plane") {
    const int cells = f.Count("cells", 1, 1, kMaxCells);
    const float width = f.Num("width", 10.0f), depth = f.Num("depth", 10.0f);
    // The count is passed for both directions, so the limit of 1024 allows 1024 x 1024, about a
    // million cells.
    return f.Failed() ? nullptr : MeshFactory::Plane(width, depth, cells, cells);
  }
  if (kind == "Extrude") {
    std::vector<glm::vec2> profile;
    const auto p = o.find("profile");
    // Iterators are compared with end() before each use because the key may be absent. A text
    // other than "rail" leaves the profile empty and is turned down by the point count below.
    if (p != o.end() && p->is_string() && *p == "rail") {
      profile = MeshFactory::RailProfile();
    } else if (p != o.end() && p->is_array()) {
      for (const auto& q : *p) {
        glm::vec2 v;
        if (!ReadVec(q, 2, &v.x)) {
          error = "\"profile\" points must be [x, y]";
          return nullptr;
        }
        profile.push_back(v);
      }
    }
    std::vector<glm::vec3> path;
    if (auto it = o.find("path"); it != o.end() && it->is_array())
      for (const auto& q : *it) {
        glm::vec3 v;
        if (!ReadVec(q, 3, &v.x)) {
          error = "\"path\" points must be [x, y, z]";
          return nullptr;
        }
        path.push_back(v);
      }
    // A missing profile or path arrives here as an empty list, so this one test covers both absent
    // and too short input.
    if (profile.size() < 2 || path.size() < 2) {
      error = "an extrusion needs a profile of 2+ points and a path of 2+ points";
      return nullptr;
    }
    MeshFactory::ExtrudeOptions opt;
    // The default depends on how the profile was given: a named one is closed, a list of points is
    // open unless "closed" says otherwise.
    opt.closedProfile = f.Bool("closed", p != o.end() && p->is_string());
    opt.caps = f.Bool("caps", false);
    opt.uvPerMetre = f.Num("uvPerMetre", 1.0f);
    return f.Failed() ? nullptr : MeshFactory::Extrude(profile, path, opt);
  }
  error = "unknown mesh \"" + std::string(kind) + "\"";
  return nullptr;
}

// The last stop for field errors: a mesh that was built in spite of a failed field is thrown away
// here, so a caller never gets a mesh along with an error from Fields.
std::shared_ptr<Mesh> Primitive(std::string_view kind, const nlohmann::json& o, std::string& error) {
  Fields f(o, error);
  auto mesh = PrimitiveMesh(kind, o, f, error);
  return f.Failed() ? nullptr : mesh;
}

// Meshes and materials built from scene-file descriptions, by their description: the 7,000
// sleepers of a level all say {"primitive": "Box", "size": [2.6, 0.16, 0.26]}, and they get one
// mesh and one material between them, which the renderer then draws instanced. Entries are weak:
// a description no object uses any more lets its mesh go.
template <class T>
std::unordered_map<std::string, std::weak_ptr<T>>& Shared() {
  static std::unordered_map<std::string, std::weak_ptr<T>> table;
  return table;
}

// Returns the living object for this key or makes one. A failed make is not stored, so the same
// bad description is tried again and reports its error each time.
template <class T, class Make>
std::shared_ptr<T> SharedByDescription(std::string key, Make&& make) {
  auto& table = Shared<T>();
  // lock() hands back an owning pointer, so the object cannot vanish between the test and the
  // return. An expired entry falls through and is overwritten below.
  if (auto it = table.find(key); it != table.end())
    if (auto alive = it->second.lock()) return alive;
  std::shared_ptr<T> made = make();
  if (made) {
    // Only expired entries go, so the table can grow past 256 while its objects are in use.
    if (table.size() > 256)  // drop the entries of meshes that are gone now and then
      std::erase_if(table, [](const auto& e) { return e.second.expired(); });
    // The key is moved only here, after the lookup that still needed it.
    table[std::move(key)] = made;
  }
  return made;
}

// Declared ahead because MaterialFromJson calls it from outside the unnamed namespace, before the
// definition further down.
std::shared_ptr<Material> MaterialFromDescription(const nlohmann::json& j, std::string& error);

}  // namespace

// Registering a name again replaces the entry; holders of the earlier object keep it through their
// own pointer.
void RegisterMesh(std::string name, std::shared_ptr<Mesh> mesh) { Table<Mesh>()[std::move(name)] = std::move(mesh); }
void RegisterMaterial(std::string name, std::shared_ptr<Material> m) { Table<Material>()[std::move(name)] = std::move(m); }
void RegisterTexture(std::string name, std::shared_ptr<Texture2D> t) { Table<Texture2D>()[std::move(name)] = std::move(t); }
std::shared_ptr<Mesh> FindMesh(std::string_view name) { return Lookup<Mesh>(name); }
std::shared_ptr<Material> FindMaterial(std::string_view name) { return Lookup<Material>(name); }

// A registered texture hides a library image of the same name.
std::shared_ptr<Texture2D> FindTexture(std::string_view name) {
  if (auto t = Lookup<Texture2D>(name)) return t;
  if (ImageLibrary::Has(name)) return ImageLibrary::Get(name)->texture;
  return nullptr;
}

// Empties the description caches too. Objects still held elsewhere live on, but the same
// description then builds a new one instead of finding them. The image library is left alone.
void Clear() {
  Table<Mesh>().clear();
  Table<Material>().clear();
  Table<Texture2D>().clear();
  Shared<Mesh>().clear();
  Shared<Material>().clear();
}

std::shared_ptr<Mesh> MeshFromJson(const nlohmann::json& j, std::string& error) {
  if (j.is_string()) {
    const auto name = j.get<std::string>();
    // Registered names win, so a mesh registered as "Box" takes the place of the primitive for
    // plain names, though not for {"primitive": "Box"}.
    if (auto m = FindMesh(name)) return m;
    // A plain name is built from an empty object, so each field takes its default. "Extrude"
    // therefore fails this way, having no profile or path.
    return SharedByDescription<Mesh>(name, [&] { return Primitive(name, nlohmann::json::object(), error); });
  }
  // The dumped text is the key. The JSON library keeps object keys sorted, so field order does not
  // matter, but 1 and 1.0 are written differently and give two meshes.
  if (j.is_object() && j.contains("primitive") && j["primitive"].is_string())
    return SharedByDescription<Mesh>(j.dump(), [&] { return Primitive(j["primitive"].get<std::string>(), j, error); });
  error = "a mesh is a name or an object with \"primitive\"";
  return nullptr;
}

std::shared_ptr<Material> MaterialFromJson(const nlohmann::json& j, std::string& error) {
  if (j.is_string()) {
    if (auto m = FindMaterial(j.get<std::string>())) return m;
    error = "unknown material \"" + j.get<std::string>() + "\"";
    return nullptr;
  }
  if (!j.is_object()) {
    error = "a material is a name or an object";
    return nullptr;
  }
  // The texture is part of the key as the object it names now: a name registered again later
  // gives a material of its own.
  const Texture2D* texture = nullptr;
  // Only the address is used, never what it points to. A living material holds its texture through
  // mainTexture, so that address cannot pass to another texture while the cache entry is still
  // usable. An unknown name gives a null address, and the builder then reports it.
  if (auto it = j.find("texture"); it != j.end() && it->is_string()) texture = FindTexture(it->get<std::string>()).get();
  return SharedByDescription<Material>(j.dump() + '#' + std::to_string(reinterpret_cast<std::uintptr_t>(texture)),
                                       [&] { return MaterialFromDescription(j, error); });
}

namespace {

std::shared_ptr<Material> MaterialFromDescription(const nlohmann::json& j, std::string& error) {
  Fields f(j, error);
  auto m = std::make_shared<Material>(f.String("name", "Material"));
  // Returns at once, because the plain assignments to error further down would replace the message
  // from Fields.
  if (f.Failed()) return nullptr;
  if (auto it = j.find("color"); it != j.end()) {
    glm::vec4 c(1.0f);
    // Three parts are enough; alpha then stays at the 1.0 that c starts with, so [1, 0.5, 0] is
    // opaque.
    if (!ReadVec(*it, 3, &c.x)) {
      error = "\"color\" must be [r, g, b] or [r, g, b, a]";
      return nullptr;
    }
    if (it->size() >= 4 && (*it)[3].is_number()) {
      const auto a = JsonInput::Float((*it)[3]);
      if (!a) {
        error = "\"color\" must be [r, g, b] or [r, g, b, a]";
        return nullptr;
      }
      c.a = *a;
    }
    m->color = Color(c);
  }
  if (auto it = j.find("texture"); it != j.end() && it->is_string()) {
    m->mainTexture = FindTexture(it->get<std::string>());
    if (!m->mainTexture) {
      error = "unknown texture \"" + it->get<std::string>() + "\"";
      return nullptr;
    }
  }
  // Reads straight into the material. A half-written vector does no harm, as the material is
  // dropped on failure.
  if (auto it = j.find("emission"); it != j.end() && !ReadVec(*it, 3, &m->emission.x)) {
    error = "\"emission\" must be [r, g, b]";
    return nullptr;
  }
  if (auto it = j.find("tiling"); it != j.end() && !ReadVec(*it, 2, &m->mainTextureScale.x)) {
    error = "\"tiling\" must be [u, v]";
    return nullptr;
  }
  const std::string shading = f.String("shading", "Lit");
  if (f.Failed()) return nullptr;
  if (shading == "Lit") m->shading = Material::Shading::Lit;
  else if (shading == "Unlit") m->shading = Material::Shading::Unlit;
  else {
    error = "\"shading\" is Lit or Unlit";
    return nullptr;
  }
  const std::string blend = f.String("blend", "Opaque");
  // A value of the wrong type comes back as the fallback "Opaque", so the failure has to be tested
  // before the text is compared.
  if (f.Failed()) return nullptr;
  if (blend == "Opaque") m->blend = Material::Blend::Opaque;
  else if (blend == "Transparent") m->blend = Material::Blend::Transparent;
  else if (blend == "Additive") m->blend = Material::Blend::Additive;
  else {
    error = "\"blend\" is Opaque, Transparent or Additive";
    return nullptr;
  }
  m->twoSided = f.Bool("twoSided", false);
  m->fog = f.Bool("fog", true);
  // The fallback is the value the new Material already has, so its default is defined in one place
  // only.
  m->specular = f.Num("specular", m->specular);
  return f.Failed() ? nullptr : m;
}

}  // namespace

}  // namespace RenderAssets

// On failure out keeps what it held before, so a bad field leaves the component's existing value
// in place. The material and texture readers below do the same.
void FieldCodec<std::shared_ptr<Mesh>>::Read(const nlohmann::json& j, FieldContext& ctx, std::shared_ptr<Mesh>& out) {
  std::string error;
  auto m = RenderAssets::MeshFromJson(j, error);
  if (!m) ctx.Error(error);
  else out = std::move(m);
}

void FieldCodec<std::shared_ptr<Material>>::Read(const nlohmann::json& j, FieldContext& ctx,
                                                  std::shared_ptr<Material>& out) {
  std::string error;
  auto m = RenderAssets::MaterialFromJson(j, error);
  if (!m) ctx.Error(error);
  else out = std::move(m);
}

void FieldCodec<std::shared_ptr<Texture2D>>::Read(const nlohmann::json& j, FieldContext& ctx,
                                                   std::shared_ptr<Texture2D>& out) {
  auto t = j.is_string() ? RenderAssets::FindTexture(j.get<std::string>()) : nullptr;
  if (!t) ctx.Error("a texture is the name of a registered texture or of an image");
  else out = std::move(t);
}
