#include "platform/audio/AudioClip.h"

#include <algorithm>

AudioClip::AudioClip(std::string name, int frequency, std::vector<float> samples, bool loopable)
    : name_(std::move(name)), frequency_(std::max(frequency, 1)), data_(std::move(samples)), loopable_(loopable) {}

float AudioClip::length() const { return static_cast<float>(static_cast<double>(data_.size()) / frequency_); }
