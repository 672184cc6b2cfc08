#pragma once
// What every fuzz target shares: a quiet log (a fuzzer runs millions of inputs, and the lines the
// readers write for bad data are expected there) and a scratch folder for the files the readers
// insist on opening by path, removed when the process ends normally.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/core/Log.h"

namespace fuzzsupport {

inline void QuietLog() {
  Log::SetSink([](Log::Level, std::string_view) {});
}

class ScratchDir {
 public:
  ScratchDir() {
    // The store and scene targets write a file per input: point TMPDIR at a memory file system
    // for speed.
    std::string pattern = (std::filesystem::temp_directory_path() / "ferrovale-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) abort();
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Writes the bytes to the relative path `name`, creating folders on the way.
  std::filesystem::path Write(const std::string& name, std::string_view bytes) const {
    const std::filesystem::path file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
  }

  // Removes everything inside the folder, keeping the folder.
  void Empty() const {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(path_, ec))
      std::filesystem::remove_all(entry.path(), ec);
  }

 private:
  std::filesystem::path path_;
};

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzzsupport

// A broken promise of the code under test: abort, so libFuzzer keeps the input as a crash.
#define FUZZ_CHECK(cond)                                                                     \
  do {                                                                                       \
    if (!(cond)) {                                                                           \
      fprintf(stderr, "FUZZ_CHECK failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__);         \
      abort();                                                                               \
    }                                                                                        \
  } while (0)
