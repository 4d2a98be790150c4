#pragma once
// Background music: one streamed track at a time. A new track starts at once while the old
// one fades out over FadeTime; with two channels still fading it waits for the next update
// after one of them is done. Inactivity of the application fades the track out and keeps its
// position for the restart at the activation. Every requested track reports how it ended
// (TrackCompletionStatus) once, from a zero-delay platform timer. The music has its own
// volume and ignores the mute switch and master volume of the samples.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/PlayingTrack.h"
#include "audio/TrackCompletionStatus.h"
#include "audio/TrackInfo.h"
#include "lifecycle/Application.h"

namespace kestrel {

class MusicPlayer {
public:
    static constexpr double FadeTime = 1;
    static constexpr int64_t UpdateMs = 20;
    static constexpr double MaxUpdateSeconds = 0.1;
    static constexpr int64_t StreamBufferMs = 5000;

    struct TrackStartupInfo {
        std::string uri;
        TrackInfo::Callback callback;
    };

    // Created on first use: registers its state callback and schedules its first update.
    static MusicPlayer& Instance();
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // Requests a track by its address (empty: none, which ends in an error); the callback
    // gets one status, later.
    void play_track(const std::string& uri, TrackInfo::Callback on_complete);
    // Fades out the current track and discards the waiting one.
    void stop();
    void set_volume(double volume);
    double volume() const { return global_volume_; }

    // A channel of the sound from pause_time at the music volume, listed as sounding; null
    // when the platform gives none.
    std::shared_ptr<PlayingTrack> start(const platform::StreamSoundPtr& sound, double pause_time,
                                        std::function<void()> callback);
    // Calls fn from a zero-delay platform timer.
    static void Later(std::function<void()> fn);

    const std::shared_ptr<TrackInfo>& active_track() const { return active_track_; }
    bool hasIncomingTrack() const { return static_cast<bool>(incoming_track_); }
    size_t playingCount() const { return playing_tracks_.size(); }
    bool updating() const { return updateTimer_ != 0; }

    // Tests only: drops the player (unregistering its state callback); the next Instance()
    // makes a new one on the platform services installed then.
    static void ResetForTesting();

private:
    MusicPlayer();
    bool applicationActive() const;
    void tryStart();
    void update();
    void scheduleUpdate();
    void onStateChange(const ApplicationState& state);

    std::shared_ptr<TrackInfo> active_track_;
    std::unique_ptr<TrackStartupInfo> incoming_track_;
    double global_volume_ = 1;
    int64_t last_time_;
    std::vector<std::shared_ptr<PlayingTrack>> playing_tracks_;
    Application::StateCallback stateCallback_;
    uint32_t updateTimer_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kestrel
