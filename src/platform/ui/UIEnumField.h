/*
 * Converts a JSON string or integer into an enumerator by its position in a list of names. The
 * template does the matching and error reporting, and the macro declares a FieldCodec
 * specialization whose Read is defined elsewhere with the actual names.
 */
#pragma once
// Scene files may give the interface's enumerations by name ("Filled", "BottomToTop",
// "MiddleCenter", any letter case) or by number.
#include <algorithm>
#include <array>
#include <cctype>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/core/Registry.h"

namespace ui_detail {

// The index is cast straight to E, so the enumerators must run from 0 without gaps, in the order
// of names. On an error out keeps its value.
template <class E, std::size_t N>
void ReadNamedEnum(const nlohmann::json& j, FieldContext& ctx, E& out, const std::array<std::string_view, N>& names,
                   const char* what) {
  if (j.is_string()) {
    const std::string& s = j.template get_ref<const std::string&>();
    for (std::size_t i = 0; i < N; ++i) {
      // Sizes are compared first because std::equal reads as many characters from the name as s
      // has.
      const bool same = names[i].size() == s.size() &&
                        std::equal(s.begin(), s.end(), names[i].begin(), [](char a, char b) {
                          // std::tolower is undefined for negative values, which a plain char may
                          // hold.
                          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                        });
      if (same) {
        out = static_cast<E>(i);
        return;
      }
    }
    std::string list;
    for (std::string_view n : names) list += (list.empty() ? "" : ", ") + std::string(n);
    ctx.Error(std::string("unknown ") + what + " \"" + s + "\" (one of " + list + ")");
    return;
  }
  if (j.is_number_integer()) {
    const long long v = j.template get<long long>();
    // With four names, 0 to 3 are accepted.
    if (v >= 0 && v < static_cast<long long>(N)) out = static_cast<E>(v);
    else ctx.Error(std::string(what) + " number " + std::to_string(v) + " is out of range");
    return;
  }
  ctx.Error(std::string("expected a ") + what + " name or number");
}

}  // namespace ui_detail

// Declares the scene reader of an enumeration whose names are listed in the .cpp.
#define FERRO_UI_ENUM_CODEC(E)                                             \
  template <>                                                              \
  struct FieldCodec<E> {                                                   \
    static void Read(const nlohmann::json& j, FieldContext& ctx, E& out); \
  };
