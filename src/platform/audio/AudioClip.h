#pragma once
// A sound held in memory: mono samples in [-1, 1] at a sample rate, shared by every source that
// plays it. Clips never change once made, so sources, backends and the mixer thread can share one
// without copying or locking.
//
// A clip may also be a promise of a sound: it has its name at once and its samples the first time
// anything asks for them (its length, its rate, its data), made then by the function it was given
// and kept. Synthesised sounds are handed out this way, so naming one in a scene costs nothing and
// a sound nobody plays is never made. Whoever asks first waits for the making; a clip being made on
// another thread is waited for, never made twice.
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  // `loopable` marks a clip made to repeat without a seam (its last sample runs into its first).
  AudioClip(std::string name, int frequency, std::vector<float> samples, bool loopable = false);
  // A clip whose sound `make` makes when first needed (a null result counts as silence).
  AudioClip(std::string name, std::function<AudioClipPtr()> make);
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  int frequency() const { return Made().frequency_; }  // sample frames per second
  int channels() const { return 1; }
  int samples() const { return static_cast<int>(Made().data_.size()); }  // sample frames
  float length() const;                                                  // seconds at pitch 1
  bool loopable() const { return Made().loopable_; }
  std::span<const float> data() const { return Made().data_; }

  // Makes the sound now if it is still to be made (where a stall matters less than at first play).
  void Prepare() const { Made(); }

 private:
  struct Promise {
    std::once_flag once;
    std::function<AudioClipPtr()> make;
    AudioClipPtr made;
  };
  // The clip that holds the samples: this one, or the one its promise made.
  const AudioClip& Made() const;

  std::string name_;
  int frequency_ = 1;
  std::vector<float> data_;
  bool loopable_ = false;
  std::unique_ptr<Promise> promise_;
};
