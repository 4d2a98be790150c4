#pragma once
// One play of one sample, with its own volume and panning. A playback starts paused at
// position 0; resume asks AudioContext for a platform channel, and the channel's end, a stop
// or a play that got no channel finishes it. Its finish callbacks run once each: at once when
// the channel ends, at the next pass of the asynchronous queue otherwise.

#include <functional>
#include <memory>

#include "audio/IAudioSource.h"
#include "platform/Audio.h"

namespace kestrel {

class AudioPlayback : public Object, public std::enable_shared_from_this<AudioPlayback> {
    struct Key {
        explicit Key() = default;
    };

public:
    static constexpr int STATUS_PAUSED = 0;
    static constexpr int STATUS_PLAYING = 1;
    static constexpr int STATUS_FINISHED = 2;
    using FinishFn = std::function<void(AudioPlayback&)>;

    static std::shared_ptr<AudioPlayback> Make(AudioSourcePtr source);
    AudioPlayback(Key, AudioSourcePtr source) : source_(std::move(source)) {}

    const AudioSourcePtr& source() const { return source_; }
    double volume() const { return volume_; }
    void setVolume(double volume);
    double panning() const { return panning_; }
    void setPanning(double panning);
    // Milliseconds into the sound at which the next resume starts.
    double position() const { return position_; }
    int status() const { return status_; }
    const platform::AudioChannelPtr& channel() const { return channel_; }

    void resume();
    void pause();
    void stop();
    void setOnFinish(FinishFn fn);
    bool isFinished() const { return status_ == STATUS_FINISHED; }
    bool isPlaying() const { return status_ == STATUS_PLAYING; }
    // Applies own volume × combined volume and the panning to the channel, when there is one.
    void updateTransform();

    std::string className() const override { return "kestrel::AudioPlayback"; }

private:
    void onChannelEnd(const platform::IAudioChannel* channel);
    void dropChannel();
    void finishAsync();
    void runFinishCallback();

    AudioSourcePtr source_;
    double volume_ = 1;
    double panning_ = 0;
    double position_ = 0;
    int status_ = STATUS_PAUSED;
    platform::AudioChannelPtr channel_;
    FinishFn finishCallback_;
};

}  // namespace kestrel
