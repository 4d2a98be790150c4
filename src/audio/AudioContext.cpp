/*
 * Holds the process-wide mute and volume along with the list of registered playbacks. Changing
 * either setting asks the listed playbacks to update their transforms. The list owns its playbacks
 * through shared pointers, so a registered one stays alive until it is unregistered or the list is
 * emptied.
 */
#include "audio/AudioContext.h"

#include <algorithm>

#include "audio/AudioPlayback.h"

namespace kestrel {

AudioContext& AudioContext::Instance() {
    static AudioContext instance;
    return instance;
}

void AudioContext::setMute(bool mute) {
    if (mute == mute_)
        return;
    mute_ = mute;
    reapply();
}

void AudioContext::setVolume(double volume) {
    if (volume == volume_)
        return;
    volume_ = volume;
    reapply();
}

void AudioContext::reapply() {
    // Iterates over a copy, so a playback that registers or unregisters during its update cannot
    // invalidate the loop.
    std::vector<std::shared_ptr<AudioPlayback>> list = playing_;
    for (const auto& playback : list)
        playback->updateTransform();
}

void AudioContext::registerPlayback(std::shared_ptr<AudioPlayback> playback) {
    playing_.push_back(std::move(playback));
}

void AudioContext::unregisterPlayback(const AudioPlayback* playback) {
    auto found = std::find_if(playing_.begin(), playing_.end(),
                              [&](const auto& p) { return p.get() == playback; });
    if (found != playing_.end())
        playing_.erase(found);
}

// Answers null when there is no source or no decoded sound. The transform is passed on as given,
// without applying mute_ or volume_ here.
platform::AudioChannelPtr AudioContext::play(const AudioSourcePtr& source, double position,
                                             const platform::ChannelSettings& transform) {
    if (!source)
        return nullptr;
    platform::DecodedSoundPtr sound = source->getSound();
    if (!sound)
        return nullptr;
    return platform::Audio::current().play(sound, position, transform);
}

void AudioContext::stopAll() {
    if (playing_.empty())
        return;
    std::vector<std::shared_ptr<AudioPlayback>> list;
    // The list is emptied before the stops, so an unregisterPlayback call made during one finds
    // nothing to erase, and the local list keeps the playbacks alive meanwhile.
    list.swap(playing_);
    for (const auto& playback : list)
        playback->stop();
}

void AudioContext::resetForTesting() {
    mute_ = false;
    volume_ = 1;
    // Drops the references without calling stop() on the playbacks.
    playing_.clear();
}

}  // namespace kestrel
