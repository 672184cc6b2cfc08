// Writes the theme scenes and locomotive templates from the layouts under <content>/levels.
//
//   ferro_trackbuilder <content dir>           writes every file
//   ferro_trackbuilder --check <content dir>   writes nothing; status 1 if a file is out of date
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "trackbuilder/Theme.h"

int main(int argc, char** argv) {
  bool check = false;
  std::string dir;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--check") check = true;
    else dir = a;
  }
  if (dir.empty()) {
    std::cerr << "usage: ferro_trackbuilder [--check] <content dir>\n";
    return 2;
  }
  std::vector<trackbuilder::OutputFile> files;
  std::vector<std::string> errors;
  if (!trackbuilder::BuildContent(dir, files, errors)) {
    for (const auto& e : errors) std::cerr << e << "\n";
    return 2;
  }
  int stale = 0;
  for (const auto& f : files) {
    const auto path = std::filesystem::path(dir) / f.path;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream old;
    if (in) old << in.rdbuf();
    if (old.str() == f.text) continue;
    ++stale;
    if (check) {
      std::cout << "out of date: " << f.path.string() << "\n";
      continue;
    }
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << f.text;
    std::cout << "wrote " << f.path.string() << " (" << f.text.size() / 1024 << " KiB)\n";
  }
  return check && stale ? 1 : 0;
}
