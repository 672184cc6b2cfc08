#pragma once
// The component registry: every component type declares, in one block, the fields a scene file may
// set and the methods that may be called by name (delayed calls, tween completion calls, button
// bindings, SendMessage).
//
//   FERRO_COMPONENT(Lamp) {
//     type.Field("m_fBlinkTime", &Lamp::m_fBlinkTime)
//         .Field("m_Bulb", &Lamp::m_Bulb)            // a GameObject* reference
//         .Method("SwitchOff", &Lamp::SwitchOff)
//         .Method("OnButtonClick", &Lamp::OnButtonClick);  // void(const std::string&)
//   }
//
// Field values arrive as JSON; FieldCodec<T> converts them (numbers, bools, strings, enums as
// numbers, glm vectors as arrays, Color, references to objects/components/templates, vectors and
// arrays of those). A type that derives from another registered type names it with Inherits<Base>().
#include <array>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"

class Prefab;

// What a field setter may ask of whoever loads the scene.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  // A bad value; the loader adds the file, the object and the field to the message.
  virtual void Error(const std::string& message) = 0;
  // References are resolved once every object of the load exists.
  virtual void ResolveObject(const nlohmann::json& ref, std::function<void(GameObject*)> assign) = 0;
  virtual std::shared_ptr<Prefab> ResolvePrefab(const nlohmann::json& ref) = 0;
};

template <class T, class Enable = void>
struct FieldCodec;  // Read(const json&, FieldContext&, T& out); no definition = unsupported field type

#define FERRO_DECLARE_CODEC(T) \
  template <>                  \
  struct FieldCodec<T> {       \
    static void Read(const nlohmann::json& j, FieldContext& ctx, T& out); \
  };
FERRO_DECLARE_CODEC(bool)
FERRO_DECLARE_CODEC(int)
FERRO_DECLARE_CODEC(long)
FERRO_DECLARE_CODEC(long long)
FERRO_DECLARE_CODEC(unsigned)
FERRO_DECLARE_CODEC(float)
FERRO_DECLARE_CODEC(double)
FERRO_DECLARE_CODEC(std::string)
FERRO_DECLARE_CODEC(glm::vec2)
FERRO_DECLARE_CODEC(glm::vec3)
FERRO_DECLARE_CODEC(glm::vec4)
FERRO_DECLARE_CODEC(glm::quat)  // Euler degrees [x, y, z] or a quaternion [x, y, z, w]
FERRO_DECLARE_CODEC(Color)      // [r, g, b(, a)] in 0..1, or "#rrggbb" / "#rrggbbaa"
FERRO_DECLARE_CODEC(GameObject*)
FERRO_DECLARE_CODEC(Transform*)
FERRO_DECLARE_CODEC(std::shared_ptr<Prefab>)
#undef FERRO_DECLARE_CODEC

namespace registry_detail {
bool ExpectArray(const nlohmann::json& j, FieldContext& ctx);  // false with an error if not an array
std::size_t ArraySize(const nlohmann::json& j);
const nlohmann::json& ArrayAt(const nlohmann::json& j, std::size_t i);
void ReadEnum(const nlohmann::json& j, FieldContext& ctx, long long& out);
// Assigns the first component of type `type` (or derived) on the referenced object.
void ResolveComponent(const nlohmann::json& ref, FieldContext& ctx, std::function<void(Component*)> assign,
                      std::function<Component*(GameObject&)> pick);
}  // namespace registry_detail

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Read(const nlohmann::json& j, FieldContext& ctx, E& out) {
    // A bad value leaves the field as it was; one beyond the enumeration's type is refused.
    using U = std::underlying_type_t<E>;
    long long v = static_cast<long long>(static_cast<U>(out));
    registry_detail::ReadEnum(j, ctx, v);
    if (std::in_range<U>(v)) out = static_cast<E>(static_cast<U>(v));
    else ctx.Error("expected one of the enumeration's values, got " + std::to_string(v));
  }
};

template <class C>
struct FieldCodec<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static void Read(const nlohmann::json& j, FieldContext& ctx, C*& out) {
    registry_detail::ResolveComponent(
        j, ctx, [&out](Component* c) { out = static_cast<C*>(c); },
        [](GameObject& g) -> Component* { return g.GetComponent<C>(); });
  }
};

template <class V>
struct FieldCodec<std::vector<V>> {
  static void Read(const nlohmann::json& j, FieldContext& ctx, std::vector<V>& out) {
    if (!registry_detail::ExpectArray(j, ctx)) return;  // a bad value leaves the field as it was
    const std::size_t n = registry_detail::ArraySize(j);
    out.assign(n, V{});
    for (std::size_t i = 0; i < n; ++i) FieldCodec<V>::Read(registry_detail::ArrayAt(j, i), ctx, out[i]);
  }
};

template <class V, std::size_t N>
struct FieldCodec<std::array<V, N>> {
  static void Read(const nlohmann::json& j, FieldContext& ctx, std::array<V, N>& out) {
    if (!registry_detail::ExpectArray(j, ctx)) return;
    const std::size_t n = registry_detail::ArraySize(j);
    if (n != N) {
      ctx.Error("expected an array of " + std::to_string(N) + " values, got " + std::to_string(n));
      return;
    }
    for (std::size_t i = 0; i < N; ++i) FieldCodec<V>::Read(registry_detail::ArrayAt(j, i), ctx, out[i]);
  }
};

struct FieldInfo {
  std::string name;
  std::function<void(Component&, const nlohmann::json&, FieldContext&)> set;
};

struct MethodInfo {
  enum class Argument { None, String, Int, Float, Bool };
  std::string name;
  Argument argument = Argument::None;
  std::function<void(Component&, const std::string&)> call;  // the argument arrives as text
};

struct TypeInfo {
  std::string name;
  std::type_index type{typeid(void)};
  std::function<Component*(GameObject&)> create;
  std::type_index base{typeid(void)};
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  // Looked up on this type, then on its registered bases.
  const FieldInfo* FindField(std::string_view field) const;
  const MethodInfo* FindMethod(std::string_view method) const;
  const TypeInfo* Base() const;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class C, class V>
  TypeBuilder& Field(std::string name, V C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    info_.fields.push_back({std::move(name), [member](Component& c, const nlohmann::json& j, FieldContext& ctx) {
                              FieldCodec<V>::Read(j, ctx, static_cast<T&>(c).*member);
                            }});
    return *this;
  }

  template <class C>
  TypeBuilder& Method(std::string name, void (C::*fn)()) {
    Add(std::move(name), MethodInfo::Argument::None, [fn](Component& c, const std::string&) { (static_cast<T&>(c).*fn)(); });
    return *this;
  }
  template <class C>
  TypeBuilder& Method(std::string name, void (C::*fn)(const std::string&)) {
    Add(std::move(name), MethodInfo::Argument::String,
        [fn](Component& c, const std::string& a) { (static_cast<T&>(c).*fn)(a); });
    return *this;
  }
  template <class C>
  TypeBuilder& Method(std::string name, void (C::*fn)(std::string)) {
    Add(std::move(name), MethodInfo::Argument::String,
        [fn](Component& c, const std::string& a) { (static_cast<T&>(c).*fn)(a); });
    return *this;
  }
  template <class C>
  TypeBuilder& Method(std::string name, void (C::*fn)(int)) {
    Add(std::move(name), MethodInfo::Argument::Int,
        [fn](Component& c, const std::string& a) { (static_cast<T&>(c).*fn)(ParseInt(a)); });
    return *this;
  }
  template <class C>
  TypeBuilder& Method(std::string name, void (C::*fn)(float)) {
    Add(std::move(name), MethodInfo::Argument::Float,
        [fn](Component& c, const std::string& a) { (static_cast<T&>(c).*fn)(ParseFloat(a)); });
    return *this;
  }
  template <class C>
  TypeBuilder& Method(std::string name, void (C::*fn)(bool)) {
    Add(std::move(name), MethodInfo::Argument::Bool,
        [fn](Component& c, const std::string& a) { (static_cast<T&>(c).*fn)(a == "true" || a == "1"); });
    return *this;
  }

  template <class B>
  TypeBuilder& Inherits() {
    static_assert(std::is_base_of_v<B, T>);
    info_.base = typeid(B);
    return *this;
  }

 private:
  static int ParseInt(const std::string& s);
  static float ParseFloat(const std::string& s);
  void Add(std::string name, MethodInfo::Argument arg, std::function<void(Component&, const std::string&)> f) {
    info_.methods.push_back({std::move(name), arg, std::move(f)});
  }
  TypeInfo& info_;
};

int RegistryParseInt(const std::string& s);
float RegistryParseFloat(const std::string& s);
template <class T>
int TypeBuilder<T>::ParseInt(const std::string& s) {
  return RegistryParseInt(s);
}
template <class T>
float TypeBuilder<T>::ParseFloat(const std::string& s) {
  return RegistryParseFloat(s);
}

class ComponentRegistry {
 public:
  static ComponentRegistry& Get();

  template <class T>
  bool Register(std::string name, void (*reflect)(TypeBuilder<T>&)) {
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = typeid(T);
    if constexpr (std::is_default_constructible_v<T>) {
      info->create = [](GameObject& g) -> Component* { return g.AddComponent<T>(); };
    }
    TypeBuilder<T> builder(*info);
    if (reflect) reflect(builder);
    Add(std::move(info));
    return true;
  }

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  const TypeInfo* Of(const Component& c) const { return Find(std::type_index(typeid(c))); }
  std::vector<const TypeInfo*> All() const;

 private:
  void Add(std::unique_ptr<TypeInfo> info);
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::type_index, const TypeInfo*> byType_;
};

#define FERRO_COMPONENT_CAT2(a, b) a##b
#define FERRO_COMPONENT_CAT(a, b) FERRO_COMPONENT_CAT2(a, b)
// Registers component type T under its own name; the block that follows fills in `type`.
#define FERRO_COMPONENT(T)                                                                   \
  static void FERRO_COMPONENT_CAT(FerroReflect_, T)(TypeBuilder<T> & type);                \
  [[maybe_unused]] static const bool FERRO_COMPONENT_CAT(ferroRegistered_, T) =              \
      ComponentRegistry::Get().Register<T>(#T, &FERRO_COMPONENT_CAT(FerroReflect_, T));     \
  static void FERRO_COMPONENT_CAT(FerroReflect_, T)([[maybe_unused]] TypeBuilder<T> & type)
