/*
 * Follows one requested track through its stream, channels and final status. Each channel comes
 * from the player, whose list keeps it sounding after this object lets go of it in a fade. The
 * first report wins, whether from the channel's end, a stream error or a fade-out, and later ones
 * are dropped.
 */
#include "audio/TrackInfo.h"

#include "audio/MusicPlayer.h"

namespace kestrel {

std::shared_ptr<TrackInfo> TrackInfo::Make(MusicPlayer& player, std::string uri,
                                           Callback callback) {
    return std::make_shared<TrackInfo>(Key{}, player, std::move(uri), std::move(callback));
}

void TrackInfo::report(const char* status) {
    // From here on a stream error no longer matters, as the track's outcome is settled.
    if (sound_)
        sound_->setOnIOError(nullptr);
    if (reported_)
        return;
    reported_ = true;
    Callback callback = std::move(callback_);
    callback_ = nullptr;
    if (callback)
        MusicPlayer::Later([callback, text = std::string(status)] { callback(text); });
}

void TrackInfo::startChannel(double at) {
    std::weak_ptr<TrackInfo> weak = weak_from_this();
    playing_ = player_.start(sound_, at, [weak] {
        if (auto self = weak.lock())
            self->report(TrackCompletionStatus::FINISHED);
    });
}

void TrackInfo::start() {
    if (uri_.empty()) {
        report(TrackCompletionStatus::ERROR);
        return;
    }
    sound_ = platform::Audio::current().createStream();
    std::weak_ptr<TrackInfo> weak = weak_from_this();
    sound_->setOnIOError([weak](const std::string&) {
        if (auto self = weak.lock())
            self->onIOError();
    });
    sound_->load(uri_, MusicPlayer::StreamBufferMs);
    startChannel(0);
}

void TrackInfo::fade_out() {
    report(TrackCompletionStatus::FADED);
    if (playing_) {
        playing_->fade_out(MusicPlayer::FadeTime);
        playing_.reset();
    }
}

void TrackInfo::pause() {
    if (!playing_ || playing_->done())
        return;
    // Read before the fade, so the restart repeats the quarter second that fades out now.
    pause_time_ = playing_->position();
    // The stream must stay open for resume, and the end of this fade must not count as the end of
    // the track.
    playing_->setOwnsSound(false);
    playing_->clearCallback();
    playing_->fade_out(PauseFadeSeconds);
    playing_.reset();
}

void TrackInfo::resume() {
    // A track that already reported stays silent.
    if (playing_ || !sound_ || reported_)
        return;
    startChannel(pause_time_);
    if (!playing_)
        report(TrackCompletionStatus::ERROR);
}

void TrackInfo::onIOError() {
    report(TrackCompletionStatus::ERROR);
    if (playing_) {
        playing_->fade_out(PauseFadeSeconds);
        playing_.reset();
    }
}

}  // namespace kestrel
