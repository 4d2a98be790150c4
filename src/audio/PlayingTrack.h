#pragma once
// One sounding channel of the music: the current track's, or one fading out. It is done once
// its channel has ended or its fade has completed; then its callback runs and, when it owns
// the sound, the sound is closed.

#include <functional>
#include <memory>

#include "platform/Audio.h"

namespace kestrel {

class PlayingTrack : public std::enable_shared_from_this<PlayingTrack> {
    struct Key {
        explicit Key() = default;
    };

public:
    // Plays the sound once from startMs at the volume; null when the platform gives no channel.
    static std::shared_ptr<PlayingTrack> Start(platform::StreamSoundPtr sound, double volume,
                                               double startMs, std::function<void()> onFinished);
    PlayingTrack(Key, platform::StreamSoundPtr sound, double volume,
                 std::function<void()> onFinished)
        : volume_(volume), callback_(std::move(onFinished)), sound_(std::move(sound)) {}

    // Advances a running fade by the seconds; at its end the channel stops and the track is
    // done.
    void advance(double seconds);
    void set_volume(double volume);
    // Starts a fade of the seconds; a fade already running keeps the fraction done and takes
    // the new length.
    void fade_out(double seconds);

    double position() const { return channel_ ? channel_->position() : 0; }
    bool done() const { return done_; }
    bool fading() const { return fading_; }
    double fade_time_cur() const { return fade_time_cur_; }
    double fade_time_total() const { return fade_time_total_; }
    double volume() const { return volume_; }
    void setOwnsSound(bool owns) { owns_sound_ = owns; }
    void clearCallback() { callback_ = nullptr; }

private:
    void applyVolume();
    void finish();

    platform::AudioChannelPtr channel_;
    bool fading_ = false;
    double fade_time_cur_ = 0;
    double fade_time_total_ = 0;
    double volume_;
    std::function<void()> callback_;
    platform::StreamSoundPtr sound_;
    bool owns_sound_ = true;
    bool done_ = false;
};

}  // namespace kestrel
