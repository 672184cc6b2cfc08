/*
 * Makes a clip's samples on demand: samples, rate and length are read through Made, which runs the
 * stored maker once and afterwards answers from the clip it produced.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>

AudioClip::AudioClip(std::string name, int frequency, std::vector<float> samples, bool loopable)
    : name_(std::move(name)), frequency_(std::max(frequency, 1)), data_(std::move(samples)), loopable_(loopable) {}

AudioClip::AudioClip(std::string name, std::function<AudioClipPtr()> make)
    : name_(std::move(name)), promise_(std::make_unique<Promise>()) {
  promise_->make = std::move(make);
}

const AudioClip& AudioClip::Made() const {
  if (!promise_) return *this;
  Promise& p = *promise_;
  std::call_once(p.once, [&p, this] {
    p.made = p.make ? p.make() : nullptr;
    // A null result becomes an empty clip at rate 1, so length() works out as 0 / 1 = 0 seconds.
    if (!p.made) p.made = std::make_shared<const AudioClip>(name_, 1, std::vector<float>{});
    p.make = nullptr;  // whatever the maker holds is not needed any more
  });
  return *p.made;
}

float AudioClip::length() const {
  const AudioClip& m = Made();
  return static_cast<float>(static_cast<double>(m.data_.size()) / m.frequency_);
}
