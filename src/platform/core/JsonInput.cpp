#include "platform/core/JsonInput.h"

#include <cmath>
#include <limits>

namespace JsonInput {
namespace {

constexpr std::size_t kPreviewChars = 400;
constexpr int kPreviewDepth = 12;

struct TooDeep {};

// Writes at most kPreviewDepth levels; the recursion is bounded by that, not by the value.
void Render(const nlohmann::json& value, int depth, std::string& out) {
  if (out.size() > kPreviewChars) return;
  if (!value.is_structured()) {
    out += value.dump();
    return;
  }
  const bool object = value.is_object();
  if (value.empty()) {
    out += object ? "{}" : "[]";
    return;
  }
  if (depth >= kPreviewDepth) {
    out += object ? "{...}" : "[...]";
    return;
  }
  out += object ? '{' : '[';
  bool first = true;
  for (auto it = value.begin(); it != value.end(); ++it) {
    if (out.size() > kPreviewChars) return;
    if (!first) out += ',';
    first = false;
    if (object) {
      out += nlohmann::json(it.key()).dump();
      out += ':';
    }
    Render(*it, depth + 1, out);
  }
  out += object ? '}' : ']';
}

}  // namespace

std::optional<nlohmann::json> Parse(std::string_view text, bool ignoreComments, std::string& error) {
  // The parser itself keeps no call stack per level; the limit keeps the value it builds walkable.
  const nlohmann::json::parser_callback_t limitDepth = [](int depth, nlohmann::json::parse_event_t event,
                                                          nlohmann::json&) {
    if (depth >= kMaxDepth && (event == nlohmann::json::parse_event_t::object_start ||
                               event == nlohmann::json::parse_event_t::array_start)) {
      throw TooDeep{};
    }
    return true;
  };
  try {
    return nlohmann::json::parse(text, limitDepth, /*allow_exceptions=*/true, ignoreComments);
  } catch (const TooDeep&) {
    error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
  } catch (const nlohmann::json::exception& e) {
    // parse_error for malformed text, out_of_range for a number no double can hold ("1e400").
    // The parser quotes the token it stopped at, which may be a whole file of digits.
    error = e.what();
    if (error.size() > kPreviewChars) error = error.substr(0, kPreviewChars) + "...";
  }
  return std::nullopt;
}

std::string Preview(const nlohmann::json& value) {
  std::string out;
  Render(value, 0, out);
  if (out.size() > kPreviewChars) {
    out.resize(kPreviewChars);
    out += "...";
  }
  return out;
}

}  // namespace JsonInput

namespace JsonInput {

std::optional<std::int64_t> WholeNumber(const nlohmann::json& value) {
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (!value.is_number_float()) return std::nullopt;
  const double d = value.get<double>();
  // -2^63 <= d < 2^63: the doubles a 64-bit integer can hold (NaN fails both comparisons).
  if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0) || d != std::trunc(d)) return std::nullopt;
  return static_cast<std::int64_t>(d);
}

std::optional<float> Float(const nlohmann::json& value) {
  if (!value.is_number()) return std::nullopt;
  const double d = value.get<double>();
  if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) return std::nullopt;
  return static_cast<float>(d);
}

}  // namespace JsonInput
