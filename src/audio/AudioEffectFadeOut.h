#pragma once
// Fades a playback out and then stops it. Every fade-out advances on one process-wide
// AudioEffectThread: a repeating 50 ms platform timer, started with the first fade-out, that
// measures the time since its previous tick on the platform clock.

#include <cstdint>
#include <memory>
#include <vector>

#include "audio/AudioPlayback.h"

namespace kestrel {

class AudioEffectFadeOut {
public:
    AudioEffectFadeOut(std::shared_ptr<AudioPlayback> playback, double seconds);
    // Starts a fade-out of the playback over the seconds.
    static void Apply(std::shared_ptr<AudioPlayback> playback, double seconds);

    const std::shared_ptr<AudioPlayback>& playback() const { return playback_; }
    double total_time() const { return total_time_; }
    double time() const { return time_; }
    // Adds the elapsed seconds and sets the volume; true once the fade-out has ended (the
    // playback is then stopped).
    bool advance(double seconds);

private:
    std::shared_ptr<AudioPlayback> playback_;
    double total_time_;
    double time_ = 0;
};

class AudioEffectThread {
public:
    static constexpr int64_t TickMs = 50;

    // The shared thread, created (and its timer started) on first use.
    static AudioEffectThread& Instance();
    void add(AudioEffectFadeOut effect);
    size_t running() const { return effects_.size(); }
    // Tests only: drops the thread and its fade-outs; the next fade-out starts a new one on
    // the platform timers installed then.
    static void ResetForTesting();

private:
    AudioEffectThread();
    void tick();
    void schedule();

    int64_t last_time_;
    std::vector<AudioEffectFadeOut> effects_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kestrel
