#pragma once
// Reading JSON that comes from outside the program (content files, scripted input, a server):
// parsing never throws and never builds a value nested deeper than kMaxDepth, so that walking the
// value afterwards (expanding it, printing it in an error) cannot exhaust the stack; and values are
// shown in error messages cut to a readable size.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace JsonInput {

// Arrays and objects inside each other; content files use a few dozen levels at most.
inline constexpr int kMaxDepth = 256;

// The parsed document, or nullopt with `error` set to the reason: the parser's message (with its
// "[json.exception...] " prefix), a number out of range, or "nested deeper than 256 levels".
std::optional<nlohmann::json> Parse(std::string_view text, bool ignoreComments, std::string& error);

// `value` as compact JSON, exactly as dump() writes it while it is short and shallow; longer or
// deeper values are cut off with "...". Safe for a value of any depth.
std::string Preview(const nlohmann::json& value);

}  // namespace JsonInput

namespace JsonInput {

// The integer a JSON number holds, whether written as an integer or as a whole real ("3.0"), or
// nullopt when it holds none or one beyond 64 bits. Casting the value without this check is
// undefined (1e30) or silently wrong (4294967299 read as an int is 3).
std::optional<std::int64_t> WholeNumber(const nlohmann::json& value);

// The float a JSON number holds, or nullopt when it is not a number or beyond float's range.
std::optional<float> Float(const nlohmann::json& value);

}  // namespace JsonInput
