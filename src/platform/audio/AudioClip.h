#pragma once
// A sound held in memory: mono samples in [-1, 1] at a sample rate, shared by every source that
// plays it. Clips never change once made, so sources, backends and the mixer thread can share one
// without copying or locking.
#include <memory>
#include <span>
#include <string>
#include <vector>

class AudioClip {
 public:
  // `loopable` marks a clip made to repeat without a seam (its last sample runs into its first).
  AudioClip(std::string name, int frequency, std::vector<float> samples, bool loopable = false);

  const std::string& name() const { return name_; }
  int frequency() const { return frequency_; }  // sample frames per second
  int channels() const { return 1; }
  int samples() const { return static_cast<int>(data_.size()); }  // sample frames
  float length() const;                                            // seconds at pitch 1
  bool loopable() const { return loopable_; }
  std::span<const float> data() const { return data_; }

 private:
  std::string name_;
  int frequency_;
  std::vector<float> data_;
  bool loopable_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;
