#pragma once
// The silent audio output of headless runs and tests. A channel's position advances with
// Platform::clock() from the moment it starts, and its end is reported by a platform timer
// due when the clock reaches the sound's length, so everything is decided by the clock.
// Streams play only addresses declared with addStream; any other address fails with an
// I/O error naming it.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Audio.h"

namespace kestrel::platform {

class NullAudioOutput;

class NullChannel : public IAudioChannel {
public:
    double position() const override;
    void setSettings(const ChannelSettings& settings) override { settings_ = settings; }
    void stop() override;
    void setOnEnd(std::function<void()> onEnd) override { onEnd_ = std::move(onEnd); }

    const ChannelSettings& settings() const { return settings_; }
    double lengthMs() const { return lengthMs_; }
    // The stream address it plays; empty for a decoded sound.
    const std::string& uri() const { return uri_; }
    bool stopped() const { return stopped_; }
    bool ended() const { return ended_; }

private:
    friend class NullAudioOutput;
    friend class NullStream;
    struct State;
    void end();

    std::weak_ptr<State> output_;
    std::string uri_;
    double lengthMs_ = 0;
    double startMs_ = 0;
    int64_t startedAt_ = 0;
    ChannelSettings settings_;
    std::function<void()> onEnd_;
    bool stopped_ = false;
    bool ended_ = false;
};

class NullAudioOutput : public IAudioOutput {
public:
    NullAudioOutput();
    ~NullAudioOutput() override;

    AudioChannelPtr play(const DecodedSoundPtr& sound, double startMs,
                         const ChannelSettings& settings) override;
    StreamSoundPtr createStream() override;

    // At most this many channels sound at once; a play beyond it gets none. 32 at first.
    void setChannelLimit(size_t limit);
    // Declares a stream address and the length of its sound.
    void addStream(const std::string& uri, double lengthMs);
    // Every open stream of the address reports an I/O error with the text, from a timer.
    void failStream(const std::string& uri, const std::string& text);
    // The channels still sounding, in the order they started.
    std::vector<std::shared_ptr<NullChannel>> sounding() const;

private:
    friend class NullStream;
    std::shared_ptr<NullChannel::State> state_;
};

}  // namespace kestrel::platform
