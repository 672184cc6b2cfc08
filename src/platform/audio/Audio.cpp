#include "platform/audio/Audio.h"

#include <algorithm>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"

namespace Audio {
namespace {

// Puts sound back to its starting state when the engine is reset between tests: nothing
// playing, full volume, an empty recording.
class AudioResetSystem final : public EngineSystem {
 public:
  void OnEngineReset() override;
};

struct State {
  std::unique_ptr<AudioBackend> backend;
  AudioRecorder* recorder = nullptr;
  SdlMixerBackend* mixer = nullptr;
  std::uint64_t generation = 1;
  float listenerVolume = 1.0f;
  AudioResetSystem resetSystem;
  bool systemAdded = false;
};

// Sources may be destroyed during static destruction, after the state is gone: from then on they
// are served by a recorder that is never freed.
bool gStateGone = false;

struct Holder {
  State state;
  ~Holder() {
    if (state.systemAdded) Engine::Get().RemoveSystem(&state.resetSystem);
    state.backend.reset();
    gStateGone = true;
  }
};

State& TheState() {
  static Holder holder;
  State& s = holder.state;
  if (!s.systemAdded) {
    s.systemAdded = true;
    Engine::Get().AddSystem(&s.resetSystem);
  }
  return s;
}

AudioRecorder& LateRecorder() {
  static AudioRecorder* recorder = new AudioRecorder();
  return *recorder;
}

void Install(State& s, std::unique_ptr<AudioBackend> backend, AudioRecorder* recorder, SdlMixerBackend* mixer) {
  s.backend = std::move(backend);  // the old device closes here
  s.recorder = recorder;
  s.mixer = mixer;
  ++s.generation;
  s.backend->SetListenerVolume(s.listenerVolume);
}

void AudioResetSystem::OnEngineReset() {
  State& s = TheState();
  s.listenerVolume = 1.0f;
  if (s.backend) {
    s.backend->StopAll();
    s.backend->SetListenerVolume(1.0f);
  }
  if (s.recorder) s.recorder->Clear();
}

}  // namespace

bool UseSdlMixer(const SdlMixerOptions& options) {
  State& s = TheState();
  s.backend.reset();  // a device that is open already must close before it can be reopened
  s.recorder = nullptr;
  s.mixer = nullptr;
  std::unique_ptr<SdlMixerBackend> mixer = SdlMixerBackend::Open(options);
  if (!mixer) {
    UseRecorder();
    return false;
  }
  SdlMixerBackend* raw = mixer.get();
  Install(s, std::move(mixer), nullptr, raw);
  return true;
}

AudioRecorder& UseRecorder() {
  State& s = TheState();
  auto recorder = std::make_unique<AudioRecorder>();
  AudioRecorder* raw = recorder.get();
  Install(s, std::move(recorder), raw, nullptr);
  return *raw;
}

AudioBackend& Backend() {
  if (gStateGone) return LateRecorder();
  State& s = TheState();
  if (!s.backend) UseRecorder();
  return *s.backend;
}

AudioRecorder* Recorder() {
  if (gStateGone) return nullptr;
  Backend();
  return TheState().recorder;
}

SdlMixerBackend* Mixer() { return gStateGone ? nullptr : TheState().mixer; }

std::uint64_t Generation() { return gStateGone ? 0 : TheState().generation; }

float ListenerVolume() { return gStateGone ? 0.0f : TheState().listenerVolume; }

void SetListenerVolume(float volume) {
  if (gStateGone) return;
  State& s = TheState();
  s.listenerVolume = std::clamp(volume, 0.0f, 1.0f);
  Backend().SetListenerVolume(s.listenerVolume);
}

void Shutdown() {
  if (gStateGone) return;
  State& s = TheState();
  if (s.mixer) UseRecorder();
}

}  // namespace Audio
