/*
 * Collects frame durations and reduces them on request to a mean rate, a rate over the slowest
 * hundredth, and one line of JSON that also carries the memory peak passed in.
 */
#include "app/runner/FrameTimeReport.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <numeric>

namespace {

// To `perUnit` steps per unit (100: hundredths), dividing last so the JSON shows no float noise.
double Round(double v, double perUnit) { return std::round(v * perUnit) / perUnit; }

}  // namespace

void FrameTimeReport::Add(double endedAt, double frameSeconds) {
  // Zero durations stay out, so a single stored frame cannot make a total that is divided by below
  // zero.
  if (endedAt < kWarmUpSeconds || frameSeconds <= 0.0) return;
  times_.push_back(frameSeconds);
}

double FrameTimeReport::MeanFps() const {
  const double total = std::accumulate(times_.begin(), times_.end(), 0.0);
  // Frames over total time, not an average of rates: 10 ms and 30 ms give 2 / 0.04 = 50, not 66.7.
  return total > 0.0 ? static_cast<double>(times_.size()) / total : 0.0;
}

double FrameTimeReport::OnePercentLowFps() const {
  if (times_.empty()) return 0.0;
  // Rounds down but takes at least one frame: 250 frames give 2, 40 give 1.
  const std::size_t n = std::max<std::size_t>(1, times_.size() / 100);
  // Sorts a copy, since this const method must leave times_ as it is.
  std::vector<double> slowest(times_);
  std::partial_sort(slowest.begin(), slowest.begin() + static_cast<std::ptrdiff_t>(n), slowest.end(),
                    std::greater<>());
  const double total = std::accumulate(slowest.begin(), slowest.begin() + static_cast<std::ptrdiff_t>(n), 0.0);
  return static_cast<double>(n) / total;
}

std::string FrameTimeReport::SummaryLine(double peakRssMb) const {
  nlohmann::ordered_json j;
  j["fps_frames"] = frames();
  j["fps_mean"] = Round(MeanFps(), 100.0);
  j["fps_1pct_low"] = Round(OnePercentLowFps(), 100.0);
  j["peak_rss_mb"] = Round(peakRssMb, 10.0);
  return j.dump();
}

double FrameTimeReport::PeakRssMb() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}
