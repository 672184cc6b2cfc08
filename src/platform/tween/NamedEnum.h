#pragma once
// Shared by the Ease and Loop scene-field readers: an enum given by name or by number.
#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/core/Registry.h"

namespace tween_detail {

inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Reads a name (through `byName`) or a number in 0..count-1.
template <class E, class ByName>
inline void ReadNamedEnum(const nlohmann::json& j, FieldContext& ctx, E& out, int count, const char* what, ByName byName) {
  if (j.is_string()) {
    if (auto e = byName(j.template get_ref<const std::string&>())) {
      out = *e;
    } else {
      ctx.Error(std::string("unknown ") + what + " \"" + j.template get<std::string>() + "\"");
    }
    return;
  }
  if (j.is_number_integer()) {
    const long long v = j.template get<long long>();
    if (v >= 0 && v < count) {
      out = static_cast<E>(v);
    } else {
      ctx.Error(std::string(what) + " number " + std::to_string(v) + " is out of range");
    }
    return;
  }
  ctx.Error(std::string("expected a ") + what + " name or number");
}

}  // namespace tween_detail
