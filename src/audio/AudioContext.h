#pragma once
// The process-wide state of sample playback: the mute switch, the master volume and the
// playbacks that hold a platform channel, in the order they started. Music ignores it.

#include <memory>
#include <vector>

#include "audio/IAudioSource.h"
#include "platform/Audio.h"

namespace kestrel {

class AudioPlayback;

class AudioContext {
public:
    static AudioContext& Instance();

    bool mute() const { return mute_; }
    double volume() const { return volume_; }
    // A value different from the current one re-applies every playing playback's settings.
    void setMute(bool mute);
    void setVolume(double volume);
    // 0 when muted, else the master volume.
    double get_combined_volume() const { return mute_ ? 0 : volume_; }

    void registerPlayback(std::shared_ptr<AudioPlayback> playback);
    // Removes that playback; the others keep their order.
    void unregisterPlayback(const AudioPlayback* playback);
    const std::vector<std::shared_ptr<AudioPlayback>>& playing() const { return playing_; }

    // A channel playing the source's sound once from `position` milliseconds with the
    // settings; null without a source, without a sound, or when the platform gives none.
    platform::AudioChannelPtr play(const AudioSourcePtr& source, double position,
                                   const platform::ChannelSettings& transform);
    // Stops every playing playback, in order; each finishes at the next asynchronous pass.
    void stopAll();

    // Tests only: unmuted, volume 1, nothing playing.
    void resetForTesting();

private:
    void reapply();

    bool mute_ = false;
    double volume_ = 1;
    std::vector<std::shared_ptr<AudioPlayback>> playing_;
};

}  // namespace kestrel
