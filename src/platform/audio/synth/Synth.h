#pragma once
// Building blocks for the sounds a game makes for itself at start-up: deterministic noise,
// filters, envelopes and loop helpers. Everything here is plain arithmetic on sample vectors so the
// same build makes bit-identical clips on every run.
#include <cmath>
#include <cstdint>
#include <vector>

namespace synth {

constexpr double kTwoPi = 6.283185307179586476925286766559;
using Signal = std::vector<double>;

// xorshift64*: the standard distributions are not bit-exact across standard libraries, and the
// sounds must not change when the toolchain does.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  std::uint64_t Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 2685821657736338717ull;
  }
  double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
  double Bipolar() { return Uniform() * 2.0 - 1.0; }                                         // [-1, 1)
  double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

 private:
  std::uint64_t state_;
};

// Second-order filter sections after the well-known audio cookbook formulas.
class Biquad {
 public:
  static Biquad LowPass(double rate, double hz, double q = 0.7071);
  static Biquad HighPass(double rate, double hz, double q = 0.7071);
  static Biquad BandPass(double rate, double hz, double q);  // 0 dB at the centre

  double Process(double x) {
    const double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }
  void Reset() { z1_ = z2_ = 0.0; }

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double z1_ = 0, z2_ = 0;
};

// A steady sine wave by rotation: a few multiplications per sample instead of a call to sin().
class Phasor {
 public:
  Phasor(double hz, double rate, double phaseCycles = 0.0)
      : c_(std::cos(kTwoPi * phaseCycles)), s_(std::sin(kTwoPi * phaseCycles)),
        dc_(std::cos(kTwoPi * hz / rate)), ds_(std::sin(kTwoPi * hz / rate)) {}
  // The current value; then steps one sample on.
  double Next() {
    const double out = s_;
    const double c = c_ * dc_ - s_ * ds_;
    s_ = s_ * dc_ + c_ * ds_;
    c_ = c;
    if (++steps_ == 4096) {  // keep the length at 1 against rounding drift
      steps_ = 0;
      const double k = 1.0 / std::sqrt(c_ * c_ + s_ * s_);
      c_ *= k;
      s_ *= k;
    }
    return out;
  }
  double Cos() const { return c_; }
  double Sin() const { return s_; }

 private:
  double c_, s_, dc_, ds_;
  int steps_ = 0;
};

inline double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// The nearest frequency that completes a whole number of cycles in `loopSeconds`: a steady tone
// at that frequency joins itself where the loop wraps.
inline double SnapToLoop(double hz, double loopSeconds) {
  return std::max(1.0, std::round(hz * loopSeconds)) / loopSeconds;
}

// 0 -> 1 with zero slope at both ends.
inline double SmoothStep(double x) {
  if (x <= 0.0) return 0.0;
  if (x >= 1.0) return 1.0;
  return x * x * (3.0 - 2.0 * x);
}

// Attack, decay to a sustain level, release after `held` seconds; t in seconds from the onset.
double Adsr(double t, double attack, double decay, double sustain, double held, double release);

// Adds `value` to a loop at `index`, wrapping: a sound that runs past the end of a loop carries
// on at its start, exactly as it will be heard when the loop repeats.
inline void AddWrapped(Signal& loop, long long index, double value) {
  const long long n = static_cast<long long>(loop.size());
  long long i = index % n;
  if (i < 0) i += n;
  loop[static_cast<size_t>(i)] += value;
}

// Runs a filter over a periodic signal as if it had always been repeating: one pass settles the
// filter's state, the second produces the output, so the loop point has no jump.
template <class Filter>
void FilterCircular(Signal& loop, Filter& filter) {
  for (double x : loop) filter.Process(x);
  for (double& x : loop) x = filter.Process(x);
}

// Rotates a loop to begin at a rising zero crossing near its written start, so that starting it
// does not click; a rotation keeps a seamless loop seamless.
void StartAtZeroCrossing(Signal& loop, double rate);

// Scales the signal so its largest magnitude is `peak` (a silent signal stays silent).
void NormalizePeak(Signal& s, double peak);

// Short fades at both ends for one-shot sounds.
void FadeEdges(Signal& s, double rate, double fadeInSeconds, double fadeOutSeconds);

std::vector<float> ToFloat(const Signal& s);

}  // namespace synth
