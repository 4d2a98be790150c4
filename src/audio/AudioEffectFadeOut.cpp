/*
 * Runs volume fades for sample playbacks and stops each playback when its fade ends. Apply hands a
 * fade-out to the one shared thread object, whose timer callback measures the elapsed time and
 * advances the fades one after another. The object is made by the first Apply, and its fades hold
 * shared references, so a fading playback stays alive.
 */
#include "audio/AudioEffectFadeOut.h"

#include <algorithm>

#include "platform/Platform.h"

namespace kestrel {
namespace {

std::unique_ptr<AudioEffectThread>& Shared() {
    static std::unique_ptr<AudioEffectThread> thread;
    return thread;
}

}  // namespace

AudioEffectFadeOut::AudioEffectFadeOut(std::shared_ptr<AudioPlayback> playback, double seconds)
    : playback_(std::move(playback)), total_time_(seconds) {}

void AudioEffectFadeOut::Apply(std::shared_ptr<AudioPlayback> playback, double seconds) {
    AudioEffectThread::Instance().add(AudioEffectFadeOut(std::move(playback), seconds));
}

bool AudioEffectFadeOut::advance(double seconds) {
    time_ += seconds;
    // The volume falls in a straight line from 1: half a second into a two-second fade it is 0.75.
    playback_->setVolume(std::max(0.0, 1 - time_ / total_time_));
    if (time_ < total_time_ && !playback_->isFinished())
        return false;
    playback_->stop();
    return true;
}

AudioEffectThread& AudioEffectThread::Instance() {
    auto& thread = Shared();
    if (!thread)
        thread.reset(new AudioEffectThread());
    return *thread;
}

void AudioEffectThread::ResetForTesting() {
    Shared().reset();
}

AudioEffectThread::AudioEffectThread() : last_time_(platform::Platform::clock().nowMs()) {
    schedule();
}

void AudioEffectThread::schedule() {
    std::weak_ptr<bool> alive = alive_;
    platform::Platform::timers().setTimeout(TickMs, [this, alive] {
        if (alive.expired())
            return;
        // The next timeout is set before the fades advance, so an exception from a tick does not
        // end the repetition.
        schedule();
        tick();
    });
}

void AudioEffectThread::add(AudioEffectFadeOut effect) {
    effects_.push_back(std::move(effect));
}

void AudioEffectThread::tick() {
    int64_t now = platform::Platform::clock().nowMs();
    double seconds = static_cast<double>(now - last_time_) / 1000.0;
    last_time_ = now;
    // Fade-outs added while the list is walked wait for the next tick.
    size_t count = effects_.size(), kept = 0;
    for (size_t i = 0; i < count; ++i) {
        // Works on a copy, because an add during advance may reallocate the vector.
        AudioEffectFadeOut effect = effects_[i];
        if (!effect.advance(seconds))
            effects_[kept++] = std::move(effect);
    }
    // Erases only the gap between the kept fades and the ones added during the walk.
    effects_.erase(effects_.begin() + kept, effects_.begin() + count);
}

}  // namespace kestrel
