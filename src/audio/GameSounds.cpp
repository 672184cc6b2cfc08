#include "audio/GameSounds.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>
#include <string>

#include "platform/audio/AudioClips.h"
#include "platform/audio/synth/Synth.h"

namespace {

using namespace synth;

constexpr double kRate = GameSounds::kSampleRate;

long long ToSample(double seconds, double rate = kRate) { return static_cast<long long>(std::llround(seconds * rate)); }

Signal Silence(double seconds, double rate = kRate) { return Signal(static_cast<size_t>(ToSample(seconds, rate)), 0.0); }

AudioClipPtr Finish(const char* name, Signal s, bool loop, double peak) {
  if (loop) StartAtZeroCrossing(s, kRate);
  NormalizePeak(s, peak);
  return std::make_shared<const AudioClip>(name, static_cast<int>(kRate), ToFloat(s), loop);
}

// One partial of a pitched note: frequency ratio to the fundamental, level, and how fast it dies
// away (time constant in seconds; 0 keeps it steady under the note's envelope).
struct Partial {
  double ratio;
  double amp;
  double decay = 0.0;
};

// Adds a note made of partials to `out` from `start` seconds for `length` seconds (the envelope
// decides what is heard). In a loop the note wraps past the end onto the start.
template <class Envelope>
void AddNote(Signal& out, bool wrap, double start, double length, double hz, std::span<const Partial> partials,
             Envelope&& envelope, double vibratoHz = 0.0, double vibratoDepth = 0.0, double rate = kRate) {
  // Whole-number partials come from the fundamental by the recurrence
  // sin((k+1)x) = 2 cos(x) sin(kx) - sin((k-1)x); only odd ratios need a sine of their own.
  constexpr int kMaxOrder = 16;
  struct Live {
    int order;  // 0: not a whole-number ratio
    double ratio, amp, fade;
  };
  std::vector<Live> live;
  int maxOrder = 1;
  const double topHz = hz * (1.0 + std::abs(vibratoDepth));
  for (const Partial& p : partials) {
    if (p.ratio * topHz >= rate * 0.45) continue;  // nothing above what the rate can carry
    const bool whole = p.ratio == std::floor(p.ratio) && p.ratio >= 1.0 && p.ratio <= kMaxOrder;
    const int order = whole ? static_cast<int>(p.ratio) : 0;
    live.push_back({order, p.ratio, p.amp, p.decay > 0.0 ? std::exp(-1.0 / (rate * p.decay)) : 1.0});
    maxOrder = std::max(maxOrder, order);
  }
  const bool vibrato = vibratoDepth != 0.0;
  Phasor base(hz, rate);
  std::array<double, kMaxOrder + 1> sk{};
  const long long first = ToSample(start, rate), count = ToSample(length, rate);
  double phase = 0.0;  // in cycles of the fundamental
  for (long long i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    double s1, c1;
    if (vibrato) {
      s1 = std::sin(kTwoPi * phase);
      c1 = std::cos(kTwoPi * phase);
    } else {
      s1 = base.Sin();
      c1 = base.Cos();
      base.Next();
    }
    sk[1] = s1;
    for (int k = 2; k <= maxOrder; ++k) sk[static_cast<size_t>(k)] = 2.0 * c1 * sk[static_cast<size_t>(k - 1)] - sk[static_cast<size_t>(k - 2)];
    double v = 0.0;
    for (Live& p : live) {
      v += p.amp * (p.order ? sk[static_cast<size_t>(p.order)] : std::sin(kTwoPi * p.ratio * phase));
      p.amp *= p.fade;
    }
    const double f = vibrato ? hz * (1.0 + vibratoDepth * std::sin(kTwoPi * vibratoHz * t)) : hz;
    phase += f / rate;
    const double value = v * envelope(t);
    const long long at = first + i;
    if (wrap) {
      AddWrapped(out, at, value);
    } else if (at >= 0 && at < static_cast<long long>(out.size())) {
      out[static_cast<size_t>(at)] += value;
    }
  }
}

// A burst of filtered noise (a rail joint's click, a drum, a snare) with an exponential decay.
void AddNoiseBurst(Signal& out, bool wrap, double start, double tau, double amp, Biquad filter, Rng& rng,
                   double rate = kRate) {
  const long long first = ToSample(start, rate), count = ToSample(tau * 7.0, rate);
  for (long long i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double attack = SmoothStep(t / 0.0015);
    const double v = filter.Process(rng.Bipolar()) * amp * attack * std::exp(-t / tau);
    const long long at = first + i;
    if (wrap) {
      AddWrapped(out, at, v);
    } else if (at >= 0 && at < static_cast<long long>(out.size())) {
      out[static_cast<size_t>(at)] += v;
    }
  }
}

// A sine whose pitch falls quickly: the body of a kick drum or of a wheel striking a rail joint.
void AddThump(Signal& out, bool wrap, double start, double fromHz, double toHz, double tau, double amp,
              double rate = kRate) {
  const long long first = ToSample(start, rate), count = ToSample(tau * 7.0, rate);
  double phase = 0.0;
  for (long long i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double f = toHz + (fromHz - toHz) * std::exp(-t / 0.03);
    const double v = std::sin(kTwoPi * phase) * amp * std::exp(-t / tau) * SmoothStep(t / 0.001);
    phase += f / rate;
    const long long at = first + i;
    if (wrap) {
      AddWrapped(out, at, v);
    } else if (at >= 0 && at < static_cast<long long>(out.size())) {
      out[static_cast<size_t>(at)] += v;
    }
  }
}

Signal WhiteNoise(size_t n, Rng& rng) {
  Signal s(n);
  for (double& x : s) x = rng.Bipolar();
  return s;
}

// ---------------------------------------------------------------------------------------------
// Engine loops. A diesel's sound is a stack of harmonics of its firing rate, a pulse of
// combustion noise on every firing, and, once the train rolls, the wheels striking rail joints.

struct EngineRecipe {
  double loopSeconds;
  double firingHz;
  int harmonics;
  double noiseAmp;      // combustion noise, pulsed at the firing rate
  double roarAmp;       // steady rolling / wind noise
  double roarHz;        // its low-pass corner
  double wobbleHz;      // slow unevenness of the running engine
  std::vector<double> joints;  // seconds into the loop where a wheel hits a joint
  double jointAmp;
  std::uint64_t seed;
  double rate = kRate;  // the rate the loop is computed at (see MakeEngineIdle)
};

Signal EngineLoop(const EngineRecipe& r) {
  const double rate = r.rate, T = r.loopSeconds;
  Signal out = Silence(T, rate);
  Rng rng(r.seed);
  const double f0 = SnapToLoop(r.firingHz, T);
  const double wobble = SnapToLoop(r.wobbleHz, T);
  const double half = SnapToLoop(r.firingHz / 2.0, T);  // the half-order a real engine has too

  // Level falls with order, with a broad hump in the low hundreds of hertz where a diesel's
  // exhaust is loudest; the half order is there because a real engine has it too.
  std::vector<Phasor> partials;
  std::vector<double> levels;
  partials.emplace_back(half, rate, rng.Uniform());
  levels.push_back(0.35);
  for (int k = 1; k <= r.harmonics && k * f0 < rate * 0.45; ++k) {
    const double hz = k * f0;
    partials.emplace_back(hz, rate, rng.Uniform());
    levels.push_back((1.0 + 1.5 * std::exp(-std::pow((hz - 350.0) / 250.0, 2.0))) / std::pow(k, 0.9));
  }
  Phasor unevenness(wobble, rate);
  const size_t n = out.size();
  for (size_t i = 0; i < n; ++i) {
    double v = 0.0;
    for (size_t k = 0; k < partials.size(); ++k) v += levels[k] * partials[k].Next();
    out[i] = v * (1.0 + 0.18 * unevenness.Next());
  }

  // Combustion noise: band-limited noise gated by a pulse on every firing.
  Signal noise = WhiteNoise(n, rng);
  Biquad noiseShape = Biquad::BandPass(rate, 700.0, 0.6);
  FilterCircular(noise, noiseShape);
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double pulse = std::pow(0.5 + 0.5 * std::cos(kTwoPi * f0 * t), 6.0);
    out[i] += r.noiseAmp * 4.0 * noise[i] * pulse;
  }

  if (r.roarAmp > 0.0) {
    Signal roar = WhiteNoise(n, rng);
    Biquad lp = Biquad::LowPass(rate, r.roarHz, 0.8);
    FilterCircular(roar, lp);
    Biquad lp2 = Biquad::LowPass(rate, r.roarHz * 1.5, 0.7);
    FilterCircular(roar, lp2);
    for (size_t i = 0; i < n; ++i) out[i] += r.roarAmp * 6.0 * roar[i];
  }

  // Each joint: a low thump of the wheel and a bright metallic tick.
  for (double at : r.joints) {
    const double level = r.jointAmp * rng.Range(0.8, 1.0);
    AddThump(out, true, at, 140.0, 70.0, 0.035, level * 1.6, rate);
    AddNoiseBurst(out, true, at, 0.012, level * 2.5, Biquad::BandPass(rate, 2600.0, 1.5), rng, rate);
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Music. Three soft voices (pad, pluck, bass) and a small drum kit, rendered straight into the
// loop so that notes ringing past the end are heard at the start again.

constexpr std::array<Partial, 4> kPad = {{{1.0, 1.0}, {2.0, 0.22}, {3.0, 0.07}, {4.0, 0.03}}};
constexpr std::array<Partial, 5> kPluck = {{{1.0, 1.0, 0.55}, {2.0, 0.45, 0.25}, {3.0, 0.2, 0.15},
                                            {4.0, 0.1, 0.1}, {5.0, 0.05, 0.07}}};
constexpr std::array<Partial, 3> kBass = {{{1.0, 1.0}, {2.0, 0.35, 0.3}, {3.0, 0.12, 0.15}}};
constexpr std::array<Partial, 4> kLead = {{{1.0, 1.0}, {2.0, 0.18}, {3.0, 0.12}, {5.0, 0.03}}};
constexpr std::array<Partial, 4> kBell = {{{1.0, 1.0, 0.9}, {2.0, 0.35, 0.45}, {3.0, 0.12, 0.25},
                                           {4.2, 0.08, 0.12}}};

void Pad(Signal& loop, double start, double length, double note, double amp) {
  for (double detune : {-0.0025, 0.0025}) {
    AddNote(loop, true, start, length + 0.6, MidiHz(note) * (1.0 + detune), kPad,
            [=](double t) { return amp * 0.5 * Adsr(t, 0.35, 0.4, 0.8, length, 0.6); });
  }
}

void Pluck(Signal& loop, double start, double note, double amp) {
  AddNote(loop, true, start, 1.2, MidiHz(note), kPluck, [=](double t) { return amp * Adsr(t, 0.003, 0.0, 1.0, 1.1, 0.1); });
}

void Bass(Signal& loop, double start, double length, double note, double amp) {
  AddNote(loop, true, start, length + 0.08, MidiHz(note), kBass,
          [=](double t) { return amp * Adsr(t, 0.006, 0.18, 0.6, length, 0.08); });
}

void Lead(Signal& loop, double start, double length, double note, double amp) {
  AddNote(loop, true, start, length + 0.15, MidiHz(note), kLead,
          [=](double t) { return amp * Adsr(t, 0.02, 0.15, 0.75, length, 0.15); }, 5.0, 0.004);
}

void Kick(Signal& loop, double start, double amp) { AddThump(loop, true, start, 150.0, 48.0, 0.12, amp); }

void Snare(Signal& loop, double start, double amp, Rng& rng) {
  AddNoiseBurst(loop, true, start, 0.06, amp * 2.2, Biquad::BandPass(kRate, 1900.0, 0.8), rng);
  AddThump(loop, true, start, 260.0, 180.0, 0.04, amp * 0.5);
}

void Hat(Signal& loop, double start, double amp, Rng& rng) {
  AddNoiseBurst(loop, true, start, 0.022, amp * 3.0, Biquad::HighPass(kRate, 7000.0), rng);
}

// Triads as MIDI notes, voiced close together so the changes are smooth.
struct Chord {
  double root;                  // bass note
  std::array<double, 3> tones;  // middle-register triad
};

// The sounds themselves, one function each.

AudioClipPtr MakeHorn() {
  const double length = 2.2, release = 0.3;
  Signal s = Silence(length);
  // A brassy reed: strong low harmonics, the rest falling away.
  std::array<Partial, 12> reed{};
  for (int k = 1; k <= 12; ++k)
    reed[static_cast<size_t>(k - 1)] = {static_cast<double>(k), (k <= 3 ? 1.0 : std::exp(-(k - 3) * 0.35)) / k};
  for (double hz : {GameSounds::kHornLowHz, GameSounds::kHornHighHz}) {
    // The air takes a moment to bring each reed up to pitch, so a horn "blats" in.
    const long long n = static_cast<long long>(s.size());
    double phase = 0.0;
    for (long long i = 0; i < n; ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double f = hz * (1.0 - 0.03 * std::exp(-t / 0.06));
      const double env = SmoothStep(t / 0.06) * (t > length - release ? SmoothStep((length - t) / release) : 1.0);
      const double s1 = std::sin(kTwoPi * phase), c1 = std::cos(kTwoPi * phase);
      double prev = 0.0, cur = s1, v = reed[0].amp * s1;
      for (size_t k = 1; k < reed.size(); ++k) {  // sin((k+1)x) from sin(kx) and sin((k-1)x)
        const double next = 2.0 * c1 * cur - prev;
        prev = cur;
        cur = next;
        v += reed[k].amp * cur;
      }
      phase += f / kRate;
      s[static_cast<size_t>(i)] += v * env * (1.0 + 0.02 * std::sin(kTwoPi * 5.3 * t));
    }
  }
  Rng rng(0x4f524e);
  Biquad breath = Biquad::HighPass(kRate, 1500.0);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    s[i] += 0.04 * breath.Process(rng.Bipolar()) * SmoothStep(t / 0.05) * SmoothStep((length - t) / release);
  }
  FadeEdges(s, kRate, 0.0, 0.005);
  return Finish("horn", std::move(s), false, 0.9);
}

AudioClipPtr MakeEngineIdle() {
  // The sound controller plays the idle at pitch 0.2, so the loop is computed for a rate five
  // times lower than the clip's: at that pitch it plays back as a slow, deep idle.
  const double playPitch = 0.2;
  Signal s = EngineLoop({.loopSeconds = 10.0, .firingHz = 26.0, .harmonics = 60, .noiseAmp = 0.12, .roarAmp = 0.0,
                         .roarHz = 0.0, .wobbleHz = 0.7, .joints = {}, .jointAmp = 0.0, .seed = 0x1d1e,
                         .rate = kRate * playPitch});
  return Finish("engine_idle", std::move(s), true, 0.8);
}

AudioClipPtr MakeEngineSlow() {
  Signal s = EngineLoop({.loopSeconds = 4.0, .firingHz = 38.0, .harmonics = 60, .noiseAmp = 0.15, .roarAmp = 0.08,
                         .roarHz = 300.0, .wobbleHz = 1.25, .joints = {0.20, 0.34, 1.55, 1.69, 2.20, 2.34, 3.55, 3.69},
                         .jointAmp = 0.45, .seed = 0x510e});
  return Finish("engine_slow", std::move(s), true, 0.8);
}

AudioClipPtr MakeEngineFast() {
  Signal s = EngineLoop({.loopSeconds = 2.0, .firingHz = 58.0, .harmonics = 50, .noiseAmp = 0.18, .roarAmp = 0.22,
                         .roarHz = 500.0, .wobbleHz = 2.0,
                         .joints = {0.05, 0.12, 0.55, 0.62, 1.05, 1.12, 1.55, 1.62}, .jointAmp = 0.4,
                         .seed = 0xfa57});
  return Finish("engine_fast", std::move(s), true, 0.8);
}

AudioClipPtr MakeBrake() {
  // Brake blocks on steel wheels: a high squeal that wavers, two inharmonic partials, over a hiss
  // of air and the grinding of the blocks. Every periodic part completes whole cycles in the loop.
  const double T = 2.0;
  Signal s = Silence(T);
  const double f1 = SnapToLoop(2800.0, T), f2 = SnapToLoop(4340.0, T), fm = SnapToLoop(4.0, T), am = SnapToLoop(1.5, T);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double wobble = std::sin(kTwoPi * fm * t);
    const double level = 0.75 + 0.25 * std::sin(kTwoPi * am * t);
    s[i] = level * (std::sin(kTwoPi * f1 * t + (35.0 / fm) * wobble) + 0.35 * std::sin(kTwoPi * f2 * t + (55.0 / fm) * wobble));
  }
  Rng rng(0xb4a4e);
  Signal hiss = WhiteNoise(s.size(), rng);
  Biquad hp = Biquad::HighPass(kRate, 3500.0);
  FilterCircular(hiss, hp);
  Signal grind = WhiteNoise(s.size(), rng);
  Biquad bp = Biquad::BandPass(kRate, 320.0, 0.9);
  FilterCircular(grind, bp);
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5 * s[i] + 0.35 * hiss[i] + 0.9 * grind[i];
  return Finish("brake", std::move(s), true, 0.6);
}

AudioClipPtr MakeClick() {
  Signal s = Silence(0.06);
  constexpr std::array<Partial, 2> tick = {{{1.0, 1.0, 0.007}, {2.7, 0.4, 0.003}}};
  AddNote(s, false, 0.0, 0.06, 1600.0, tick, [](double) { return 1.0; });
  Rng rng(0xc11c);
  AddNoiseBurst(s, false, 0.0, 0.0015, 0.8, Biquad::HighPass(kRate, 3000.0), rng);
  FadeEdges(s, kRate, 0.0, 0.01);
  return Finish("click", std::move(s), false, 0.7);
}

AudioClipPtr MakeClick2() {
  Signal s = Silence(0.08);
  constexpr std::array<Partial, 3> tock = {{{1.0, 1.0, 0.012}, {2.0, 0.3, 0.006}, {3.1, 0.15, 0.004}}};
  AddNote(s, false, 0.0, 0.08, 980.0, tock, [](double) { return 1.0; });
  FadeEdges(s, kRate, 0.0, 0.015);
  return Finish("click2", std::move(s), false, 0.6);
}

AudioClipPtr MakeCrowd() {
  // Passengers on a platform: nine voices saying syllables at speaking rate, each a buzzing
  // voice through two vowel resonances, heard from inside the cab (softened), over a low hubbub.
  const double T = 6.0;
  Signal s = Silence(T);
  Rng rng(0xc40d);
  constexpr std::array<std::array<double, 2>, 5> vowels = {{{730, 1090}, {530, 1840}, {270, 2290}, {570, 840}, {440, 1020}}};
  for (int voice = 0; voice < 9; ++voice) {
    const double pitch = rng.Range(95.0, 230.0);
    double t = rng.Range(0.0, T);
    const double end = t + T * rng.Range(0.55, 0.85);  // everyone pauses now and then
    const double level = rng.Range(0.4, 1.0);
    while (t < end) {
      const double length = rng.Range(0.09, 0.22);
      const auto& vowel = vowels[static_cast<size_t>(rng.Next() % vowels.size())];
      Biquad f1 = Biquad::BandPass(kRate, vowel[0], 5.0), f2 = Biquad::BandPass(kRate, vowel[1], 6.0);
      const double glide = rng.Range(-0.08, 0.08);
      const long long first = ToSample(t), count = ToSample(length + 0.05);
      double phase = 0.0;
      for (long long i = 0; i < count; ++i) {
        const double u = static_cast<double>(i) / kRate;
        const double hz = pitch * (1.0 + glide * u / length);
        // A band-limited buzz (harmonics falling as 1/k) like a voice's vocal folds.
        const double s1 = std::sin(kTwoPi * phase), c1 = std::cos(kTwoPi * phase);
        double prev = 0.0, cur = s1, buzz = s1;
        for (int k = 2; k * hz < 2800.0; ++k) {
          const double next = 2.0 * c1 * cur - prev;
          prev = cur;
          cur = next;
          buzz += cur / k;
        }
        phase += hz / kRate;
        const double env = Adsr(u, 0.02, 0.03, 0.7, length, 0.05);
        AddWrapped(s, first + i, level * env * (f1.Process(buzz) + 0.6 * f2.Process(buzz)));
      }
      t += length + (rng.Uniform() < 0.2 ? rng.Range(0.25, 0.6) : rng.Range(0.02, 0.08));
    }
  }
  Signal hubbub = WhiteNoise(s.size(), rng);
  Biquad lp = Biquad::LowPass(kRate, 600.0);
  FilterCircular(hubbub, lp);
  for (size_t i = 0; i < s.size(); ++i) s[i] += 0.25 * hubbub[i];
  Biquad muffle = Biquad::LowPass(kRate, 2500.0);
  FilterCircular(s, muffle);
  return Finish("crowd", std::move(s), true, 0.6);
}

AudioClipPtr MakeLevelComplete() {
  const double length = 2.6;
  Signal s = Silence(length);
  const std::array<double, 4> notes = {72, 76, 79, 84};  // C5 E5 G5 C6
  for (size_t i = 0; i < notes.size(); ++i)
    AddNote(s, false, 0.13 * static_cast<double>(i), 1.2, MidiHz(notes[i]), kBell, [](double t) { return Adsr(t, 0.004, 0.0, 1.0, 1.0, 0.2); });
  // The closing chord rings longer, with a soft octave below to round it out.
  for (double note : {60.0, 72.0, 76.0, 79.0, 84.0}) {
    AddNote(s, false, 0.62, 1.95, MidiHz(note), kBell,
            [](double t) { return 0.8 * Adsr(t, 0.006, 0.0, 1.0, 1.5, 0.45); });
  }
  FadeEdges(s, kRate, 0.0, 0.05);
  return Finish("level_complete", std::move(s), false, 0.8);
}

AudioClipPtr MakeLevelFailed() {
  const double length = 2.5;
  Signal s = Silence(length);
  // A muted brass line sliding down a semitone at a time, the last note held with a sad vibrato.
  std::array<Partial, 8> brass{};
  for (int k = 1; k <= 8; ++k) brass[static_cast<size_t>(k - 1)] = {static_cast<double>(k), 1.0 / (k * std::sqrt(k))};
  struct Step {
    double start, length, note;
  };
  for (const Step& n : {Step{0.0, 0.34, 67}, Step{0.4, 0.34, 66}, Step{0.8, 0.34, 65}, Step{1.2, 1.05, 64}}) {
    const bool last = n.note == 64;
    // "Wah": the note swells and fades, as if a mute were opened and closed over it.
    AddNote(s, false, n.start, n.length + 0.2, MidiHz(n.note), brass,
            [=](double t) { return Adsr(t, 0.03, 0.1, 0.8, n.length, 0.18) * (0.6 + 0.4 * std::sin(std::min(t / n.length, 1.0) * kTwoPi / 2.0)); },
            last ? 5.0 : 0.0, last ? 0.012 : 0.0);
  }
  FadeEdges(s, kRate, 0.0, 0.05);
  return Finish("level_failed", std::move(s), false, 0.8);
}

AudioClipPtr MakeMenuMusic() {
  // 96 beats a minute, four bars of C, Am, F, G: pad chords, a rolling arpeggio and a soft bass.
  const double beat = 60.0 / 96.0, bar = 4.0 * beat;
  const std::array<Chord, 4> chords = {{{48, {60, 64, 67}}, {45, {60, 64, 69}}, {41, {60, 65, 69}}, {43, {59, 62, 67}}}};
  Signal loop = Silence(bar * static_cast<double>(chords.size()));
  const std::array<int, 8> arp = {0, 1, 2, 3, 2, 1, 2, 1};
  for (size_t c = 0; c < chords.size(); ++c) {
    const double t0 = bar * static_cast<double>(c);
    const Chord& ch = chords[c];
    for (double tone : ch.tones) Pad(loop, t0, bar - 0.3, tone, 0.10);
    for (size_t i = 0; i < arp.size(); ++i) {
      const double note = arp[i] == 3 ? ch.tones[0] + 24 : ch.tones[static_cast<size_t>(arp[i])] + 12;
      Pluck(loop, t0 + beat / 2.0 * static_cast<double>(i), note, i % 2 == 0 ? 0.16 : 0.12);
    }
    Bass(loop, t0, beat * 1.5, ch.root, 0.32);
    Bass(loop, t0 + 2.0 * beat, beat * 1.5, ch.root + (c % 2 == 0 ? 7 : 0), 0.26);
  }
  return Finish("music_menu", std::move(loop), true, 0.7);
}

AudioClipPtr MakeDriveMusic() {
  // 120 beats a minute, eight bars of Am, F, C, G twice: drums, an eighth-note bass, off-beat
  // chord stabs, and a tune over the second four bars.
  const double beat = 0.5, bar = 4.0 * beat;
  const std::array<Chord, 4> chords = {{{45, {60, 64, 69}}, {41, {60, 65, 69}}, {48, {60, 64, 67}}, {43, {59, 62, 67}}}};
  const int bars = 8;
  Signal loop = Silence(bar * bars);
  Rng rng(0xd41e);
  for (int b = 0; b < bars; ++b) {
    const double t0 = bar * b;
    const Chord& ch = chords[static_cast<size_t>(b % 4)];
    for (int q = 0; q < 4; ++q) {
      const double tq = t0 + q * beat;
      if (q % 2 == 0) Kick(loop, tq, 0.55);
      if (q % 2 == 1) Snare(loop, tq, 0.22, rng);
      Hat(loop, tq, 0.035, rng);
      Hat(loop, tq + beat / 2.0, 0.06, rng);
      // Bass: root on the eighths, the octave on the last one of the bar.
      Bass(loop, tq, beat * 0.4, ch.root, 0.22);
      Bass(loop, tq + beat / 2.0, beat * 0.4, q == 3 ? ch.root + 12 : ch.root, 0.18);
      if (q % 2 == 1)
        for (double tone : ch.tones) Pluck(loop, tq + beat / 2.0, tone, 0.07);
    }
    // A quiet arpeggio in the first half keeps it moving before the tune comes in.
    if (b < 4)
      for (int i = 0; i < 4; ++i) Pluck(loop, t0 + i * beat, ch.tones[static_cast<size_t>(i % 3)] + 12, 0.07);
  }
  struct Note {
    double beat, note, beats;
  };
  // The tune: A minor pentatonic over bars 5 to 8 (beats counted from bar 5).
  const std::array tune = {
      Note{0, 76, 1},    Note{1, 81, 0.5},  Note{1.5, 79, 0.5}, Note{2, 76, 1.5},  Note{3.5, 74, 0.5},
      Note{4, 72, 1},    Note{5, 74, 0.5},  Note{5.5, 76, 1},   Note{6.5, 72, 0.5}, Note{7, 69, 1},
      Note{8, 67, 0.5},  Note{8.5, 72, 0.5}, Note{9, 76, 1},    Note{10, 79, 1},   Note{11, 76, 1},
      Note{12, 74, 1.5}, Note{13.5, 71, 0.5}, Note{14, 74, 1},  Note{15, 69, 0.9},
  };
  for (const Note& n : tune) Lead(loop, bar * 4 + n.beat * beat, n.beats * beat - 0.05, n.note, 0.2);
  return Finish("music_drive", std::move(loop), true, 0.7);
}

// Registered while the program starts, so scenes and code find every sound by name.
const ClipRegistration kSounds[] = {
    {"horn", &MakeHorn},
    {"engine_idle", &MakeEngineIdle},
    {"engine_slow", &MakeEngineSlow},
    {"engine_fast", &MakeEngineFast},
    {"brake", &MakeBrake},
    {"click", &MakeClick},
    {"click2", &MakeClick2},
    {"crowd", &MakeCrowd},
    {"level_complete", &MakeLevelComplete},
    {"level_failed", &MakeLevelFailed},
    {"music_menu", &MakeMenuMusic},
    {"music_drive", &MakeDriveMusic},
};

}  // namespace
