/*
 * Decides which music track sounds and when the next may start. A request becomes the incoming
 * track, and tryStart turns it into the active one as soon as no track is active, at most one
 * channel is sounding and the application is active. The update timer advances the fades, removes
 * finished channels and tries the waiting track again. While the application is inactive the timer
 * runs only until the last fade is done, and activation starts it again.
 */
#include "audio/MusicPlayer.h"

#include <algorithm>

#include "platform/Platform.h"

namespace kestrel {
namespace {

std::unique_ptr<MusicPlayer>& Shared() {
    static std::unique_ptr<MusicPlayer> player;
    return player;
}

}  // namespace

MusicPlayer& MusicPlayer::Instance() {
    // The application object is made first, so that it outlives the player at exit.
    Application::Instance();
    auto& player = Shared();
    if (!player)
        player.reset(new MusicPlayer());
    return *player;
}

void MusicPlayer::ResetForTesting() {
    Shared().reset();
}

MusicPlayer::MusicPlayer() : last_time_(platform::Platform::clock().nowMs()) {
    stateCallback_ = Application::Instance().registerStateCallback(
        [this](const ApplicationState& state) { onStateChange(state); });
    scheduleUpdate();
}

MusicPlayer::~MusicPlayer() {
    Application::Instance().unregisterStateCallback(stateCallback_);
}

void MusicPlayer::Later(std::function<void()> fn) {
    platform::Platform::timers().setTimeout(0, std::move(fn));
}

bool MusicPlayer::applicationActive() const {
    return Application::Instance().getState() != &ApplicationState::Inactive;
}

void MusicPlayer::play_track(const std::string& uri, TrackInfo::Callback on_complete) {
    // Only one request can wait, so a newer one replaces it and the replaced callback is told
    // through the timer.
    if (incoming_track_ && incoming_track_->callback)
        Later([callback = std::move(incoming_track_->callback)] {
            callback(TrackCompletionStatus::NOT_STARTED);
        });
    incoming_track_ =
        std::make_unique<TrackStartupInfo>(TrackStartupInfo{uri, std::move(on_complete)});
    if (active_track_) {
        // Clearing the active track here lets tryStart go on at once, and the old track's later
        // status callback no longer finds itself active.
        std::shared_ptr<TrackInfo> old = std::move(active_track_);
        active_track_.reset();
        old->fade_out();
    }
    tryStart();
}

void MusicPlayer::stop() {
    if (active_track_) {
        std::shared_ptr<TrackInfo> old = std::move(active_track_);
        active_track_.reset();
        old->fade_out();
    }
    if (incoming_track_ && incoming_track_->callback)
        Later([callback = std::move(incoming_track_->callback)] {
            callback(TrackCompletionStatus::NOT_STARTED);
        });
    incoming_track_.reset();
}

void MusicPlayer::set_volume(double volume) {
    global_volume_ = volume;
    // Fading tracks take the new volume too; their fade scales it.
    for (const auto& track : playing_tracks_)
        track->set_volume(volume);
}

std::shared_ptr<PlayingTrack> MusicPlayer::start(const platform::StreamSoundPtr& sound,
                                                 double pause_time,
                                                 std::function<void()> callback) {
    auto track = PlayingTrack::Start(sound, global_volume_, pause_time, std::move(callback));
    if (track)
        playing_tracks_.push_back(track);
    return track;
}

void MusicPlayer::tryStart() {
    // With A playing, a request for B fades A and starts B, which makes two channels. A request
    // for C then fades B but waits, since both still sound, until an update has removed one.
    if (!incoming_track_ || active_track_ || playing_tracks_.size() > 1 || !applicationActive())
        return;
    std::unique_ptr<TrackStartupInfo> incoming = std::move(incoming_track_);
    std::weak_ptr<bool> alive = alive_;
    // The callback has to recognise its own track, which exists only after Make returns, so the
    // holder is filled afterwards. It is weak because the track owns the callback, and a strong
    // reference would keep both alive.
    auto holder = std::make_shared<std::weak_ptr<TrackInfo>>();
    auto track = TrackInfo::Make(
        *this, incoming->uri,
        [this, alive, holder, callback = std::move(incoming->callback)](const std::string& status) {
            // A track that was replaced meanwhile must not clear its successor.
            if (!alive.expired() && active_track_ && active_track_ == holder->lock())
                active_track_.reset();
            if (callback)
                callback(status);
            // Checked again because the callback may have dropped the player.
            if (!alive.expired())
                tryStart();
        });
    *holder = track;
    active_track_ = track;
    track->start();
}

void MusicPlayer::scheduleUpdate() {
    std::weak_ptr<bool> alive = alive_;
    updateTimer_ = platform::Platform::timers().setTimeout(UpdateMs, [this, alive] {
        if (alive.expired())
            return;
        // Zero means that no update is pending, which lets update schedule the next one.
        updateTimer_ = 0;
        update();
    });
}

void MusicPlayer::update() {
    int64_t now = platform::Platform::clock().nowMs();
    // A late update counts for at most 0.1 seconds: after a gap of 300 ms the fades advance by
    // 0.1, not 0.3, and so do not jump.
    double seconds = std::min(static_cast<double>(now - last_time_) / 1000.0, MaxUpdateSeconds);
    last_time_ = now;
    // Walks a copy, since advancing can finish a track and run its callback.
    std::vector<std::shared_ptr<PlayingTrack>> tracks = playing_tracks_;
    for (const auto& track : tracks)
        track->advance(seconds);
    playing_tracks_.erase(std::remove_if(playing_tracks_.begin(), playing_tracks_.end(),
                                         [](const auto& track) { return track->done(); }),
                          playing_tracks_.end());
    // Comes after the removal, so a waiting track can use the place freed in this same update.
    tryStart();
    if (updateTimer_ == 0 && (!playing_tracks_.empty() || applicationActive()))
        scheduleUpdate();
}

void MusicPlayer::onStateChange(const ApplicationState& state) {
    if (&state == &ApplicationState::Inactive) {
        if (active_track_)
            active_track_->pause();
        return;
    }
    if (active_track_)
        active_track_->resume();
    // Cancels the pending update before running one directly; otherwise two timers would be under
    // way, each scheduling its successor.
    if (updateTimer_ != 0) {
        platform::Platform::timers().clearTimeout(updateTimer_);
        updateTimer_ = 0;
    }
    update();
}

}  // namespace kestrel
