#pragma once
// One requested music track from its start: its stream, its sounding channel (none while
// paused or once released) and where it paused. It reports how it ended once, from a
// zero-delay platform timer, never inside the call that caused the report.

#include <functional>
#include <memory>
#include <string>

#include "audio/PlayingTrack.h"
#include "platform/Audio.h"

namespace kestrel {

class MusicPlayer;

class TrackInfo : public std::enable_shared_from_this<TrackInfo> {
    struct Key {
        explicit Key() = default;
    };

public:
    using Callback = std::function<void(const std::string& status)>;
    static constexpr double PauseFadeSeconds = 0.25;

    static std::shared_ptr<TrackInfo> Make(MusicPlayer& player, std::string uri, Callback callback);
    TrackInfo(Key, MusicPlayer& player, std::string uri, Callback callback)
        : player_(player), uri_(std::move(uri)), callback_(std::move(callback)) {}

    // Opens the stream and starts its first channel; without an address it reports an error.
    void start();
    // Replaced or stopped: reports "faded" and fades its channel out over the player's fade
    // time.
    void fade_out();
    // The application became inactive: keeps the position and the sound, fades the channel.
    void pause();
    // The application became active: a new channel from the pause position.
    void resume();

    const std::string& uri() const { return uri_; }
    double pauseTime() const { return pause_time_; }
    bool reported() const { return reported_; }
    const std::shared_ptr<PlayingTrack>& playing() const { return playing_; }

private:
    void report(const char* status);
    void onIOError();
    void startChannel(double at);

    MusicPlayer& player_;
    std::string uri_;
    Callback callback_;
    platform::StreamSoundPtr sound_;
    std::shared_ptr<PlayingTrack> playing_;
    double pause_time_ = 0;
    bool reported_ = false;
};

}  // namespace kestrel
