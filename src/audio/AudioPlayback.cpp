/*
 * Moves a playback between paused, playing and finished, and keeps its platform channel in step
 * with that state. A channel exists only while it plays: resume obtains and registers it, pause
 * and the channel's end give it up. Stopping goes through pause and then finishes.
 */
#include "audio/AudioPlayback.h"

#include "async/Async.h"
#include "audio/AudioContext.h"

namespace kestrel {
namespace {

// The one settings record every channel update goes through.
platform::ChannelSettings& Transform() {
    static platform::ChannelSettings settings;
    return settings;
}

}  // namespace

std::shared_ptr<AudioPlayback> AudioPlayback::Make(AudioSourcePtr source) {
    return std::make_shared<AudioPlayback>(Key{}, std::move(source));
}

void AudioPlayback::setVolume(double volume) {
    if (volume == volume_)
        return;
    volume_ = volume;
    updateTransform();
}

void AudioPlayback::setPanning(double panning) {
    if (panning == panning_)
        return;
    panning_ = panning;
    updateTransform();
}

void AudioPlayback::updateTransform() {
    if (!channel_)
        return;
    platform::ChannelSettings& settings = Transform();
    // An own volume of 0.5 under a master volume of 0.8 reaches the channel as 0.4.
    settings.volume = volume_ * AudioContext::Instance().get_combined_volume();
    settings.pan = panning_;
    channel_->setSettings(settings);
}

void AudioPlayback::resume() {
    if (status_ != STATUS_PAUSED)
        return;
    platform::ChannelSettings& settings = Transform();
    settings.volume = volume_ * AudioContext::Instance().get_combined_volume();
    settings.pan = panning_;
    channel_ = AudioContext::Instance().play(source_, position_, settings);
    if (!channel_) {
        finishAsync();
        return;
    }
    status_ = STATUS_PLAYING;
    std::weak_ptr<AudioPlayback> weak = weak_from_this();
    // Serves only as an identity to compare, so the end of a channel from before a pause cannot
    // finish a playback that has since resumed.
    const platform::IAudioChannel* listened = channel_.get();
    channel_->setOnEnd([weak, listened] {
        if (auto self = weak.lock())
            self->onChannelEnd(listened);
    });
    // The context's shared reference keeps a playing playback alive when its caller holds none.
    AudioContext::Instance().registerPlayback(shared_from_this());
}

void AudioPlayback::dropChannel() {
    channel_->setOnEnd(nullptr);
    channel_.reset();
    AudioContext::Instance().unregisterPlayback(this);
}

void AudioPlayback::pause() {
    if (status_ != STATUS_PLAYING)
        return;
    // The list may hold the last reference while the channel is dropped.
    auto keep = shared_from_this();
    channel_->stop();
    // The position has to be read before dropChannel releases the channel.
    position_ = channel_->position();
    dropChannel();
    status_ = STATUS_PAUSED;
}

void AudioPlayback::stop() {
    pause();
    // An already finished playback stays out of this branch, so a second stop queues nothing.
    if (status_ == STATUS_PAUSED)
        finishAsync();
}

void AudioPlayback::onChannelEnd(const platform::IAudioChannel* channel) {
    if (channel_.get() != channel)
        return;
    auto keep = shared_from_this();
    status_ = STATUS_FINISHED;
    dropChannel();
    runFinishCallback();
}

void AudioPlayback::finishAsync() {
    status_ = STATUS_FINISHED;
    // The queued function owns the playback, which therefore lives until its callbacks have run.
    auto self = shared_from_this();
    Async::Instance().register_once([self] { self->runFinishCallback(); });
}

void AudioPlayback::runFinishCallback() {
    if (!finishCallback_)
        return;
    // Takes the callback out before calling it, so it runs once and may itself set a new one
    // without losing it.
    FinishFn fn = std::move(finishCallback_);
    finishCallback_ = nullptr;
    fn(*this);
}

void AudioPlayback::setOnFinish(FinishFn fn) {
    if (!finishCallback_) {
        finishCallback_ = std::move(fn);
    } else {
        // Joins the callbacks into one that runs them in the order they were set.
        finishCallback_ = [first = std::move(finishCallback_),
                           then = std::move(fn)](AudioPlayback& playback) {
            first(playback);
            then(playback);
        };
    }
    // After the finish there may be no pass left to run the new callback, so another is queued; a
    // pass that finds none does nothing.
    if (status_ == STATUS_FINISHED)
        finishAsync();
}

}  // namespace kestrel
