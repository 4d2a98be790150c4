/*
 * Ties one platform channel to its fade, its end callback and the sound it plays. The channel's
 * own end and a completed fade both lead to finish, which releases the channel and marks the track
 * done. The owner has to call advance regularly for a fade to progress.
 */
#include "audio/PlayingTrack.h"

namespace kestrel {

std::shared_ptr<PlayingTrack> PlayingTrack::Start(platform::StreamSoundPtr sound, double volume,
                                                  double startMs,
                                                  std::function<void()> onFinished) {
    platform::AudioChannelPtr channel = sound->play(startMs, {volume, 0});
    if (!channel)
        return nullptr;
    auto track =
        std::make_shared<PlayingTrack>(Key{}, std::move(sound), volume, std::move(onFinished));
    track->channel_ = std::move(channel);
    std::weak_ptr<PlayingTrack> weak = track;
    track->channel_->setOnEnd([weak] {
        if (auto self = weak.lock(); self && !self->done_)
            self->finish();
    });
    return track;
}

void PlayingTrack::finish() {
    channel_.reset();
    done_ = true;
    // Runs before the sound is closed, so the owner can still detach its handlers from it.
    if (auto callback = std::move(callback_)) {
        callback_ = nullptr;
        callback();
    }
    if (owns_sound_ && sound_) {
        try {
            sound_->close();
        } catch (...) {
            // A sound that fails to close is gone all the same.
        }
    }
    sound_.reset();
}

void PlayingTrack::advance(double seconds) {
    if (done_ || !fading_)
        return;
    fade_time_cur_ += seconds;
    if (fade_time_cur_ >= fade_time_total_) {
        // Detached first, so that stopping the channel cannot run finish a second time.
        channel_->setOnEnd(nullptr);
        channel_->stop();
        finish();
        return;
    }
    applyVolume();
}

void PlayingTrack::applyVolume() {
    if (done_)
        return;
    // A quarter of the way through a fade, a volume of 0.8 sounds at 0.6.
    double volume = fading_ ? volume_ * (1 - fade_time_cur_ / fade_time_total_) : volume_;
    channel_->setSettings({volume, 0});
}

void PlayingTrack::set_volume(double volume) {
    volume_ = volume;
    applyVolume();
}

void PlayingTrack::fade_out(double seconds) {
    if (!fading_) {
        fading_ = true;
        fade_time_cur_ = 0;
    } else {
        // Halfway through a one-second fade, a new length of 0.25 sets the time to 0.125, so the
        // volume does not jump.
        fade_time_cur_ = fade_time_cur_ / fade_time_total_ * seconds;
    }
    fade_time_total_ = seconds;
}

}  // namespace kestrel
