#pragma once
// The desktop audio output: SDL2's default audio device, fed by a mixer that plays every
// channel at its own volume and pan and resamples each sound to the device's rate. Streams
// are MP3 files read and decoded by mpg123 as they play, from a "file:" address or from the
// body of an "http:"/"https:" address fetched through the platform's HTTP client; the
// decoder keeps the stream's buffer time of sound ready. A stream plays one channel at a
// time: a new channel of it stops the older one.
//
// Channel ends and stream errors are collected from the device's thread and reported by a
// 20 ms platform timer on the application thread.

#include <memory>

#include "platform/Audio.h"

namespace kestrel::platform {

class SdlAudioOutput : public IAudioOutput {
public:
    static constexpr size_t MaxChannels = 32;

    // Opens the default device; raises std::runtime_error with SDL's reason when it cannot.
    SdlAudioOutput();
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    AudioChannelPtr play(const DecodedSoundPtr& sound, double startMs,
                         const ChannelSettings& settings) override;
    StreamSoundPtr createStream() override;

    // Frames per second the device plays.
    int deviceRate() const;

    struct Mixer;

private:
    std::shared_ptr<Mixer> mixer_;
};

}  // namespace kestrel::platform
