// The game executable: a window by default, or the headless runner with --headless.
#include <iostream>
#include <string>
#include <vector>

#include "app/runner/HeadlessRunner.h"
#include "app/runner/Options.h"
#include "app/runner/WindowRunner.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const ParseResult parsed = ParseOptions(args);
  if (!parsed.error.empty()) {
    std::cerr << "ferrovale: " << parsed.error << "\n" << UsageText();
    return 2;
  }
  if (parsed.options.help) {
    std::cout << UsageText();
    return 0;
  }
  if (parsed.options.headless) return RunHeadless(parsed.options, std::cout);
  return RunWindow(parsed.options);
}
