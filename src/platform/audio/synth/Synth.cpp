/*
 * Designs the filters, shapes notes and finishes whole signals in place before ToFloat narrows
 * them. For the same rate, frequency and q the three filter makers share their a coefficients and
 * differ only in the b ones; all are divided by a0 here so that Process needs no division.
 */
#include "platform/audio/synth/Synth.h"

#include <algorithm>

namespace synth {
Biquad Biquad::LowPass(double rate, double hz, double q) {
  const double w = kTwoPi * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
  Biquad f;
  const double a0 = 1.0 + alpha;
  // The b terms add up to 2(1 - c) / a0, the same as 1 + a1 + a2, so a constant input passes at
  // gain 1.
  f.b0_ = (1.0 - c) / 2.0 / a0;
  f.b1_ = (1.0 - c) / a0;
  f.b2_ = (1.0 - c) / 2.0 / a0;
  f.a1_ = -2.0 * c / a0;
  f.a2_ = (1.0 - alpha) / a0;
  return f;
}

Biquad Biquad::HighPass(double rate, double hz, double q) {
  const double w = kTwoPi * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
  Biquad f;
  const double a0 = 1.0 + alpha;
  f.b0_ = (1.0 + c) / 2.0 / a0;
  // The negative middle term makes the b terms cancel, so a constant offset is removed.
  f.b1_ = -(1.0 + c) / a0;
  f.b2_ = (1.0 + c) / 2.0 / a0;
  f.a1_ = -2.0 * c / a0;
  f.a2_ = (1.0 - alpha) / a0;
  return f;
}

Biquad Biquad::BandPass(double rate, double hz, double q) {
  const double w = kTwoPi * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
  Biquad f;
  const double a0 = 1.0 + alpha;
  f.b0_ = alpha / a0;
  f.b1_ = 0.0;
  f.b2_ = -alpha / a0;
  f.a1_ = -2.0 * c / a0;
  f.a2_ = (1.0 - alpha) / a0;
  return f;
}

double Adsr(double t, double attack, double decay, double sustain, double held, double release) {
  if (t < 0.0) return 0.0;
  auto level = [&](double u) {
    if (u < attack) return attack > 0.0 ? u / attack : 1.0;
    if (u < attack + decay) return 1.0 - (1.0 - sustain) * ((u - attack) / decay);
    return sustain;
  };
  if (t < held) return level(t);
  // The release starts from the level actually reached, so a note let go during its attack does
  // not jump.
  const double fromLevel = level(held);
  if (release <= 0.0 || t >= held + release) return 0.0;
  // Cosine release: no corner where the note lets go.
  const double x = (t - held) / release;
  return fromLevel * 0.5 * (1.0 + std::cos(x * kTwoPi / 2.0));
}

void StartAtZeroCrossing(Signal& loop, double rate) {
  const long long n = static_cast<long long>(loop.size());
  if (n < 2) return;
  // The second modulo folds negative indices: with n = 100, -3 reads sample 97.
  auto at = [&](long long i) { return loop[static_cast<size_t>(((i % n) + n) % n)]; };
  // Look a little before and after the written start: a start moved by a few milliseconds is
  // not heard, and within that window lies a crossing close to zero even in bright sounds.
  const long long before = std::min(n / 2, static_cast<long long>(0.02 * rate));
  const long long after = std::min(n / 2, static_cast<long long>(0.005 * rate));
  long long best = 0;
  double bestLevel = 1e300;
  for (long long i = -before; i <= after; ++i) {
    const double prev = at(i - 1), cur = at(i);
    if (prev < 0.0 && cur >= 0.0) {
      // Takes whichever sample beside the crossing is nearer zero. With no crossing in the window,
      // best stays 0 and the loop is left as it was.
      const long long pick = std::abs(prev) < std::abs(cur) ? i - 1 : i;
      const double level = std::abs(at(pick));
      if (level < bestLevel) {
        bestLevel = level;
        best = pick;
      }
    }
  }
  best = ((best % n) + n) % n;
  std::rotate(loop.begin(), loop.begin() + static_cast<long>(best), loop.end());
}

void NormalizePeak(Signal& s, double peak) {
  double m = 0.0;
  for (double x : s) m = std::max(m, std::abs(x));
  if (m <= 0.0) return;
  const double k = peak / m;
  for (double& x : s) x *= k;
}

void FadeEdges(Signal& s, double rate, double fadeInSeconds, double fadeOutSeconds) {
  const size_t n = s.size();
  const size_t in = std::min(n, static_cast<size_t>(fadeInSeconds * rate));
  const size_t out = std::min(n, static_cast<size_t>(fadeOutSeconds * rate));
  // The outermost sample is multiplied by 0. A fade of no samples skips its loop, so nothing
  // divides by zero.
  for (size_t i = 0; i < in; ++i) s[i] *= SmoothStep(static_cast<double>(i) / static_cast<double>(in));
  for (size_t i = 0; i < out; ++i) s[n - 1 - i] *= SmoothStep(static_cast<double>(i) / static_cast<double>(out));
}

std::vector<float> ToFloat(const Signal& s) {
  std::vector<float> out(s.size());
  std::transform(s.begin(), s.end(), out.begin(), [](double x) { return static_cast<float>(x); });
  return out;
}

}  // namespace synth
