#pragma once
// Sound output as the audio framework sees it: decoded sounds played on channels, and
// streamed sounds loaded from an address. A channel's end and a stream's I/O error are
// platform events: they come from platform timers (or the backend's own pump), never from
// inside the call that started the channel or the stream. A stopped channel reports nothing.
//
// The installed output is the null output (silent, its positions advancing with
// Platform::clock()) until a host runtime installs its own.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrel::platform {

// What decoding raises for bytes it cannot turn into sound (the message says why).
class AudioDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A sound decoded in full: interleaved signed 16-bit frames.
struct DecodedSound {
    int32_t sampleRate = 44100;
    int32_t channels = 2;
    std::vector<int16_t> samples;

    int64_t frameCount() const { return channels > 0 ? samples.size() / channels : 0; }
    double lengthMs() const { return sampleRate > 0 ? frameCount() * 1000.0 / sampleRate : 0.0; }
};
using DecodedSoundPtr = std::shared_ptr<const DecodedSound>;

// Volume (0 silent, 1 full) and pan (-1 left to 1 right) of a channel.
struct ChannelSettings {
    double volume = 1;
    double pan = 0;
};

class IAudioChannel {
public:
    virtual ~IAudioChannel() = default;
    // Milliseconds into the sound of what sounds now.
    virtual double position() const = 0;
    virtual void setSettings(const ChannelSettings& settings) = 0;
    // Silences the channel for good; no end is reported after it.
    virtual void stop() = 0;
    // Called once when the channel has played its sound to the end.
    virtual void setOnEnd(std::function<void()> onEnd) = 0;
};
using AudioChannelPtr = std::shared_ptr<IAudioChannel>;

// A sound read from an address as it plays, never decoded in full.
class IStreamSound {
public:
    virtual ~IStreamSound() = default;
    // Called (from a platform event) when the stream cannot be read: a missing file, a
    // network failure, bytes that do not decode.
    virtual void setOnIOError(std::function<void(const std::string&)> onError) = 0;
    // Starts reading the address; the stream holds bufferMs of sound before it sounds.
    virtual void load(const std::string& uri, int64_t bufferMs) = 0;
    // A channel playing the stream from startMs, or null when the platform gives none.
    virtual AudioChannelPtr play(double startMs, const ChannelSettings& settings) = 0;
    // Stops reading and every channel of the stream.
    virtual void close() = 0;
};
using StreamSoundPtr = std::shared_ptr<IStreamSound>;

class IAudioOutput {
public:
    virtual ~IAudioOutput() = default;
    // Plays the sound once from startMs; null when no channel is free.
    virtual AudioChannelPtr play(const DecodedSoundPtr& sound, double startMs,
                                 const ChannelSettings& settings) = 0;
    virtual StreamSoundPtr createStream() = 0;
};

class Audio {
public:
    // The installed output; by default the null output.
    static IAudioOutput& current();
    // Installs an output (null restores the default); returns the previous one.
    static IAudioOutput* install(IAudioOutput* output);
    // Decodes a whole MP3 file from its first byte; raises AudioDecodeError.
    static DecodedSoundPtr DecodeMp3(const uint8_t* bytes, size_t size);
};

}  // namespace kestrel::platform
