#pragma once
// Scene data files, each read and parsed once per run and then kept: a large scene (thousands of
// objects) is parsed once however often it is checked, loaded or instantiated from.
//
// Files may carry // and /* */ comments.
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace JsonFiles {

// The parsed file, or nullptr with `error` set ("<file>: cannot read the file" or "<file>: not
// valid JSON: " and the parser's message with line and column, a number out of range, or a nesting
// deeper than JsonInput::kMaxDepth). Never throws. Failures are not kept, so a fixed file is read again.
std::shared_ptr<const nlohmann::json> Load(const std::filesystem::path& path, std::string& error);
// Forgets every parsed file (data edited on disk, tests).
void Clear();

}  // namespace JsonFiles
