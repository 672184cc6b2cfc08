/*
 * Turns the argument list into RunOptions in two stages. A pass from left to right checks each
 * flag and its value alone; the rules about flags that clash or need each other run only after it,
 * so the order on the command line does not matter to them. The first problem ends the parse with
 * its message.
 */
#include "app/runner/Options.h"

#include <charconv>
#include <cmath>

namespace {

// Succeeds only if the whole text is one number that fits the type. "12x" stops at the x and
// fails, as do an empty text, a leading space or plus sign, and a figure too large for T. Use the
// output only on true, since "12x" may already have stored 12.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

// The ranges and the frame step in this text are typed by hand, so change them together with the
// checks in ParseOptions and with kHeadlessFrameStep.
std::string UsageText() {
  return "usage: ferrovale [--headless] [--scene NAME] [--frames N | --seconds S] [--input FILE]\n"
         "                 [--prefs PATH] [--screenshot FILE.png] [--trace FILE]\n"
         "                 [--autopilot] [--level N] [--train T] [--launch-time] [--fps]\n"
         "                 [--render-scale S]\n"
         "  --headless        run without a window at a fixed 1/60 s frame step\n"
         "  --scene NAME      start in this scene (default: the first of the scene list)\n"
         "  --frames N        stop after N frames\n"
         "  --seconds S       stop after S game seconds\n"
         "  --input FILE      scripted input (JSON list of timed events)\n"
         "  --prefs PATH      preference store file (default: the player's data folder)\n"
         "  --screenshot F    save the last frame as a PNG (with --frames)\n"
         "  --trace FILE      write one JSON line per frame\n"
         "  --autopilot       let the train drive itself\n"
         "  --level N         level 1-50\n"
         "  --train T         train 1-20\n"
         "  --launch-time     (with --headless) add launch_ms, program start to first frame, to the summary\n"
         "  --fps             show the frame time in the window; print the frame rate as the last line\n"
         "  --render-scale S  draw the 3-D world at S (0.25-1) of the window's size, for slow devices\n";
}

// Expects the arguments without the program's name, which would be refused as unknown. A flag
// given twice keeps its last value. Callers must look at the error first, because the options read
// before a failure stay filled in.
ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult r;
  RunOptions& o = r.options;
  auto fail = [&r](std::string message) {
    r.error = std::move(message);
    return r;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument and moves the index on, so the loop does not read it again as a
    // flag. Text starting with two dashes counts as the next flag: "--scene --fps" reports a
    // missing value. A single dash passes, so "-3" reaches the number checks.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autopilot") {
      o.autopilot = true;
    } else if (a == "--launch-time") {
      o.launchTime = true;
    } else if (a == "--fps") {
      o.fps = true;
    } else if (a == "--render-scale") {
      float s = 0;
      // The range test is negated as a whole so that "nan", which from_chars can read, is refused
      // too: every comparison with it is false.
      if (!value(v) || !ParseNumber(v, s) || !(s >= 0.25f && s <= 1.0f))
        return fail("--render-scale needs a number from 0.25 to 1");
      o.renderScale = s;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--scene" || a == "--input" || a == "--prefs" || a == "--screenshot" || a == "--trace") {
      if (!value(v) || v.empty()) return fail(a + " needs a value");
      if (a == "--scene") o.scene = v;
      if (a == "--input") o.inputFile = v;
      if (a == "--prefs") o.prefsPath = v;
      if (a == "--screenshot") o.screenshot = v;
      if (a == "--trace") o.traceFile = v;
    } else if (a == "--frames") {
      long long n = 0;
      // "2.5" is refused as well, because the whole-number parse stops at the point.
      if (!value(v) || !ParseNumber(v, n) || n <= 0) return fail("--frames needs a whole number above 0");
      o.frames = n;
    } else if (a == "--seconds") {
      double s = 0;
      // The finite check catches "inf" and also "nan", which would slip past the test for zero or
      // less.
      if (!value(v) || !ParseNumber(v, s) || !std::isfinite(s) || s <= 0) return fail("--seconds needs a number above 0");
      o.seconds = s;
    } else if (a == "--level") {
      int n = 0;
      if (!value(v) || !ParseNumber(v, n) || n < 1 || n > 50) return fail("--level needs a level number from 1 to 50");
      o.level = n;
    } else if (a == "--train") {
      int n = 0;
      if (!value(v) || !ParseNumber(v, n) || n < 1 || n > 20) return fail("--train needs a train number from 1 to 20");
      o.train = n;
    } else {
      return fail("unknown argument \"" + a + "\"");
    }
  }
  // Each flag is valid by itself from here on; what remains are the pairs.
  if (o.frames && o.seconds) return fail("give either --frames or --seconds, not both");
  if (o.autopilot && o.inputFile) return fail("--autopilot drives the train itself; it cannot take --input too");
  if (o.screenshot && o.headless) return fail("--screenshot needs the window (leave out --headless)");
  if (o.headless && (o.fps || o.renderScale)) return fail("--fps and --render-scale are for the window (leave out --headless)");
  if (o.seconds && !o.headless) return fail("--seconds works with --headless; the window runs on real time");
  if (o.launchTime && !o.headless) return fail("--launch-time works with --headless");
  return r;
}
