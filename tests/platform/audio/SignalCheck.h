#pragma once
// Measurements on sample buffers for the audio tests.
#include <cmath>
#include <span>
#include <vector>

namespace signal_check {

// Amplitude of the component at `hz` (Goertzel over a Hann window): a sine of amplitude A at
// exactly that frequency reads about A.
inline double ToneAmplitude(std::span<const float> s, double rate, double hz) {
  const double w = 2.0 * 3.14159265358979323846 * hz / rate;
  const double k = 2.0 * std::cos(w);
  double s1 = 0.0, s2 = 0.0, windowSum = 0.0;
  const double n = static_cast<double>(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const double hann = 0.5 - 0.5 * std::cos(2.0 * 3.14159265358979323846 * static_cast<double>(i) / (n - 1.0));
    windowSum += hann;
    const double s0 = hann * s[i] + k * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  const double re = s1 - s2 * std::cos(w), im = s2 * std::sin(w);
  return 2.0 * std::sqrt(re * re + im * im) / windowSum;
}

// The signal through a second-order Butterworth low-pass at `hz`.
inline std::vector<float> LowPass(std::span<const float> s, double rate, double hz) {
  const double w = 2.0 * 3.14159265358979323846 * hz / rate, c = std::cos(w), alpha = std::sin(w) / std::sqrt(2.0);
  const double a0 = 1.0 + alpha, b0 = (1.0 - c) / 2.0 / a0, b1 = (1.0 - c) / a0, a1 = -2.0 * c / a0, a2 = (1.0 - alpha) / a0;
  std::vector<float> out(s.size());
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double y = b0 * s[i] + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = s[i];
    y2 = y1;
    y1 = y;
    out[i] = static_cast<float>(y);
  }
  return out;
}

inline double Rms(std::span<const float> s) {
  double e = 0.0;
  for (float x : s) e += static_cast<double>(x) * x;
  return s.empty() ? 0.0 : std::sqrt(e / static_cast<double>(s.size()));
}

inline float Peak(std::span<const float> s) {
  float m = 0.0f;
  for (float x : s) m = std::max(m, std::abs(x));
  return m;
}

}  // namespace signal_check
