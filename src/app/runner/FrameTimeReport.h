#pragma once
// The window's frame-rate report (--fps): how fast frames were really drawn over a run.
//
// Frames are counted from the end of the first second on, so loading and the first uploads do
// not count. The mean is frames over the time they took; the "1% low" is the rate of the slowest
// hundredth of those frames (at least one), the stutter a player notices. The summary line is
//   {"fps_frames":N,"fps_mean":F,"fps_1pct_low":F,"peak_rss_mb":F}
#include <string>
#include <vector>

class FrameTimeReport {
 public:
  // Frames that end before this many seconds after the start are not counted.
  static constexpr double kWarmUpSeconds = 1.0;

  // One finished frame: when it ended (seconds since the run started) and how long it took.
  void Add(double endedAt, double frameSeconds);

  int frames() const { return static_cast<int>(times_.size()); }
  double MeanFps() const;
  double OnePercentLowFps() const;
  // The summary line, with the process's peak resident memory in MiB.
  std::string SummaryLine(double peakRssMb) const;

  // The largest resident size this process has had, in MiB (0 where the system cannot tell).
  static double PeakRssMb();

 private:
  std::vector<double> times_;
};
