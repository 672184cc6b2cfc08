/*
 * Converts JSON values into typed component fields, and holds the table of component types. The
 * scalar codecs write a field only once the value has passed its checks; otherwise they report
 * through the FieldContext and leave the field as it was. References to objects and components go
 * to the context with a callback that does the assignment. Field and method look-ups climb from a
 * type to its bases through the same registry, so a base has to be registered for its members to
 * be found.
 */
#include "platform/core/Registry.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>
#include <nlohmann/json.hpp>

#include "platform/core/JsonInput.h"
#include "platform/core/Log.h"

using nlohmann::json;

namespace {

// Booleans count as numbers here: true becomes 1.0 in a float or double field, whereas
// ReadIntegral refuses it.
bool ReadNumber(const json& j, FieldContext& ctx, double& out) {
  if (j.is_number()) {
    out = j.get<double>();
    return true;
  }
  if (j.is_boolean()) {
    out = j.get<bool>() ? 1.0 : 0.0;
    return true;
  }
  ctx.Error("expected a number, got " + JsonInput::Preview(j));
  return false;
}

// Serves the integer codecs and ReadEnum. A whole real such as 3.0 is accepted as 3.
template <class I>
void ReadIntegral(const json& j, FieldContext& ctx, I& out) {
  if (!j.is_number()) {
    ctx.Error("expected an integer, got " + JsonInput::Preview(j));
    return;
  }
  // The range is checked before the cast: 4294967299 read into an int must not become 3.
  const std::optional<std::int64_t> whole = JsonInput::WholeNumber(j);
  // in_range compares by value across signedness: 3000000000 fits an unsigned but not an int, and
  // -1 fits an int but not an unsigned.
  if (whole && std::in_range<I>(*whole)) {
    out = static_cast<I>(*whole);
    return;
  }
  // Only a real with a fraction, such as 2.5, gets the plain message. 1e30 is whole but too large,
  // so it falls through to the message that names the limits.
  if (j.is_number_float() && !whole && j.get<double>() != std::trunc(j.get<double>())) {
    ctx.Error("expected an integer, got " + JsonInput::Preview(j));
    return;
  }
  ctx.Error(fmt::format("expected an integer from {} to {}, got {}", std::numeric_limits<I>::min(),
                        std::numeric_limits<I>::max(), JsonInput::Preview(j)));
}

// A number into a float: one beyond float's range would have no value there.
bool ReadFloat(const json& j, FieldContext& ctx, float& out) {
  double d = 0;
  if (!ReadNumber(j, ctx, d)) return false;
  // 1e39 is a valid double but lies beyond float's range, about 3.4e38. Writing the test as a
  // negated <= makes NaN fail it as well.
  if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) {
    ctx.Error("number out of range, got " + JsonInput::Preview(j));
    return false;
  }
  out = static_cast<float>(d);
  return true;
}

// The array must have exactly N elements, and reading stops at the first one that is refused, so a
// single error is reported.
template <int N, class V>
void ReadVector(const json& j, FieldContext& ctx, V& out) {
  if (!j.is_array() || j.size() != N) {
    ctx.Error("expected an array of " + std::to_string(N) + " numbers, got " + JsonInput::Preview(j));
    return;
  }
  for (int i = 0; i < N; ++i) {
    float f = 0;
    if (!ReadFloat(j[static_cast<size_t>(i)], ctx, f)) return;
    out[i] = f;
  }
}

// The result -1 marks a character that is no hex digit; the colour codec tests for it.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// The integers 0 and 1 are accepted as well. A real 1.0 is refused, since is_number_integer goes
// by how the number is stored, not by its value.
void FieldCodec<bool>::Read(const json& j, FieldContext& ctx, bool& out) {
  if (j.is_boolean()) {
    out = j.get<bool>();
  } else if (const auto n = j.is_number_integer() ? JsonInput::WholeNumber(j) : std::nullopt; n && (*n == 0 || *n == 1)) {
    out = *n == 1;
  } else {
    ctx.Error("expected true or false, got " + JsonInput::Preview(j));
  }
}
void FieldCodec<int>::Read(const json& j, FieldContext& ctx, int& out) { ReadIntegral(j, ctx, out); }
void FieldCodec<long>::Read(const json& j, FieldContext& ctx, long& out) { ReadIntegral(j, ctx, out); }
void FieldCodec<long long>::Read(const json& j, FieldContext& ctx, long long& out) { ReadIntegral(j, ctx, out); }
void FieldCodec<unsigned>::Read(const json& j, FieldContext& ctx, unsigned& out) {
  // ReadIntegral would refuse a negative value too, but with the range message; this check gives
  // the clearer one.
  if (j.is_number_integer() && !j.is_number_unsigned() && j.get<std::int64_t>() < 0) {
    ctx.Error("expected a non-negative integer, got " + JsonInput::Preview(j));
    return;
  }
  ReadIntegral(j, ctx, out);
}
void FieldCodec<float>::Read(const json& j, FieldContext& ctx, float& out) {
  float f = 0;
  if (ReadFloat(j, ctx, f)) out = f;
}
void FieldCodec<double>::Read(const json& j, FieldContext& ctx, double& out) { ReadNumber(j, ctx, out); }
void FieldCodec<std::string>::Read(const json& j, FieldContext& ctx, std::string& out) {
  if (j.is_string()) {
    out = j.get<std::string>();
  } else {
    ctx.Error("expected a string, got " + JsonInput::Preview(j));
  }
}
void FieldCodec<glm::vec2>::Read(const json& j, FieldContext& ctx, glm::vec2& out) { ReadVector<2>(j, ctx, out); }
void FieldCodec<glm::vec3>::Read(const json& j, FieldContext& ctx, glm::vec3& out) { ReadVector<3>(j, ctx, out); }
void FieldCodec<glm::vec4>::Read(const json& j, FieldContext& ctx, glm::vec4& out) { ReadVector<4>(j, ctx, out); }

void FieldCodec<glm::quat>::Read(const json& j, FieldContext& ctx, glm::quat& out) {
  if (j.is_array() && j.size() == 3) {
    glm::vec3 e{};
    ReadVector<3>(j, ctx, e);
    out = Transform::FromEuler(e);
  } else if (j.is_array() && j.size() == 4) {
    glm::vec4 v{};
    ReadVector<4>(j, ctx, v);
    // The file puts w last while the constructor takes it first, hence the reordering. Normalising
    // accepts a scaled quaternion: [0, 0, 0, 2] becomes the identity rotation.
    out = glm::normalize(glm::quat(v.w, v.x, v.y, v.z));
  } else {
    ctx.Error("expected Euler angles [x, y, z] or a quaternion [x, y, z, w], got " + JsonInput::Preview(j));
  }
}

void FieldCodec<Color>::Read(const json& j, FieldContext& ctx, Color& out) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if (s.size() == 7 || s.size() == 9) {
      if (s[0] == '#') {
        float c[4] = {1, 1, 1, 1};
        bool ok = true;
        // Seven characters give three channels and nine give four; with three, alpha keeps its
        // initial 1.
        const size_t n = (s.size() - 1) / 2;
        for (size_t i = 0; i < n; ++i) {
          // Channel i takes the two characters after '#' at offset 2 * i. In "#ff8000", i = 1
          // reads '8' and '0', so 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
          const int hi = HexDigit(s[1 + 2 * i]), lo = HexDigit(s[2 + 2 * i]);
          if (hi < 0 || lo < 0) ok = false;
          c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        if (ok) {
          out = Color(c[0], c[1], c[2], c[3]);
          return;
        }
      }
    }
    ctx.Error("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + JsonInput::Preview(j));
    return;
  }
  // Array components are passed on unscaled: 0.5 stays 0.5, with no division by 255 as for the hex
  // form.
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
      if (!ReadFloat(j[i], ctx, c[i])) return;
    }
    out = Color(c[0], c[1], c[2], c[3]);
    return;
  }
  ctx.Error("expected a colour [r, g, b(, a)], got " + JsonInput::Preview(j));
}

void FieldCodec<GameObject*>::Read(const json& j, FieldContext& ctx, GameObject*& out) {
  if (j.is_null()) {
    out = nullptr;
    return;
  }
  // The lambda captures the field by reference, so the field must stay at its address until the
  // context has called back.
  ctx.ResolveObject(j, [&out](GameObject* g) { out = g; });
}

void FieldCodec<Transform*>::Read(const json& j, FieldContext& ctx, Transform*& out) {
  if (j.is_null()) {
    out = nullptr;
    return;
  }
  ctx.ResolveObject(j, [&out](GameObject* g) { out = g ? &g->transform() : nullptr; });
}

void FieldCodec<std::shared_ptr<Prefab>>::Read(const json& j, FieldContext& ctx, std::shared_ptr<Prefab>& out) {
  if (j.is_null()) {
    out = nullptr;
    return;
  }
  // Unlike an object reference, a prefab comes back directly, and the result replaces the field
  // even when it is null.
  out = ctx.ResolvePrefab(j);
}

namespace registry_detail {

bool ExpectArray(const json& j, FieldContext& ctx) {
  if (j.is_array()) return true;
  ctx.Error("expected an array, got " + JsonInput::Preview(j));
  return false;
}

std::size_t ArraySize(const json& j) { return j.size(); }

const json& ArrayAt(const json& j, std::size_t i) { return j[i]; }

// The value is range-checked against long long only; turning it into the enum type is left to the
// caller.
void ReadEnum(const json& j, FieldContext& ctx, long long& out) { ReadIntegral(j, ctx, out); }

void ResolveComponent(const json& ref, FieldContext& ctx, std::function<void(Component*)> assign,
                      std::function<Component*(GameObject&)> pick) {
  if (ref.is_null()) {
    assign(nullptr);
    return;
  }
  // The callback owns assign and pick but only refers to ctx, which must therefore outlive it. An
  // object lacking the wanted component is reported; a null object is not reported here. The
  // target is set to null in both cases.
  ctx.ResolveObject(ref, [assign = std::move(assign), pick = std::move(pick), &ctx, ref](GameObject* g) {
    Component* c = g ? pick(*g) : nullptr;
    if (g && !c) ctx.Error("object \"" + g->name + "\" has no component of the referenced type");
    assign(c);
  });
}

}  // namespace registry_detail

// Reads as far as the digits go: "12abc" gives 12. Text that starts with no number, or holds one
// too large for an int, leaves v at 0, and a leading space or '+' counts as no number.
int RegistryParseInt(const std::string& s) {
  int v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

// strtof skips leading spaces, unlike from_chars above. "1.5x" gives 1.5, and text without a
// number gives 0.
float RegistryParseFloat(const std::string& s) { return std::strtof(s.c_str(), nullptr); }

// The type's own fields are searched before those of its bases, so a derived field hides a base
// field of the same name.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  for (const TypeInfo* t = this; t; t = t->Base())
    for (const FieldInfo& f : t->fields)
      if (f.name == field) return &f;
  return nullptr;
}

// Climbs like FindField, which lets SendMessage reach methods that a component's base type
// registered.
const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
  for (const TypeInfo* t = this; t; t = t->Base())
    for (const MethodInfo& m : t->methods)
      if (m.name == method) return &m;
  return nullptr;
}

// void stands for "no base". The base is looked up on each call rather than stored, so it may be
// registered after the types derived from it. An unregistered base ends the climb just as void
// does.
const TypeInfo* TypeInfo::Base() const {
  if (base == std::type_index(typeid(void))) return nullptr;
  return ComponentRegistry::Get().Find(base);
}

ComponentRegistry& ComponentRegistry::Get() {
  // Built on first use, so it exists whichever static initialiser calls first.
  static ComponentRegistry registry;
  return registry;
}

// Takes ownership of info; one refused for its name is freed on return.
void ComponentRegistry::Add(std::unique_ptr<TypeInfo> info) {
  for (auto& t : types_) {
    if (t->name == info->name) {
      Log::Error("component type \"{}\" registered twice; keeping the first", info->name);
      return;
    }
  }
  // The map holds a plain pointer to the object that types_ owns. It must be filled before the
  // move below, which leaves info empty; the pointer stays good when types_ grows, since only the
  // unique_ptrs move.
  byType_[info->type] = info.get();
  types_.push_back(std::move(info));
}

const TypeInfo* ComponentRegistry::Find(std::string_view name) const {
  for (auto& t : types_)
    if (t->name == name) return t.get();
  return nullptr;
}

const TypeInfo* ComponentRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

// The list is in registration order, and its pointers remain owned by the registry.
std::vector<const TypeInfo*> ComponentRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (auto& t : types_) out.push_back(t.get());
  return out;
}
