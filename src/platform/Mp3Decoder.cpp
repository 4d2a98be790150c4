// MP3 decoding through mpg123: the whole file is fed at once and read out as signed 16-bit
// frames at the file's own rate and channel count.

#include <mpg123.h>

#include <memory>

#include "platform/Audio.h"

namespace kestrel::platform {
namespace {

// Longest sound decoded in full; longer sounds are for streaming.
constexpr int64_t MaxDecodedSeconds = 600;

// Lets unique_ptr free the handle on every way out, including the throws below.
struct HandleDeleter {
    void operator()(mpg123_handle* handle) const { mpg123_delete(handle); }
};

[[noreturn]] void Fail(const std::string& what, int code) {
    throw AudioDecodeError("MP3 decoding failed: " + what + " (" + mpg123_plain_strerror(code) +
                           ")");
}

}  // namespace

// Feeds all the bytes first, then drains the decoder in a loop that learns the format, appends
// samples and enforces the length limit. The sound is returned only when the loop ends without a
// throw.
DecodedSoundPtr Audio::DecodeMp3(const uint8_t* bytes, size_t size) {
    int code = MPG123_OK;
    std::unique_ptr<mpg123_handle, HandleDeleter> handle(mpg123_new(nullptr, &code));
    if (!handle)
        Fail("no decoder", code);
    mpg123_handle* mh = handle.get();
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Clears the accepted output formats so that the loop below can allow signed 16-bit alone, at
    // each supported rate. The sample cast further down relies on that encoding.
    mpg123_format_none(mh);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if ((code = mpg123_open_feed(mh)) != MPG123_OK)
        Fail("cannot open the feed", code);
    if (size > 0 && (code = mpg123_feed(mh, bytes, size)) != MPG123_OK)
        Fail("cannot take the bytes", code);

    auto sound = std::make_shared<DecodedSound>();
    bool formatKnown = false;
    size_t maxSamples = 0;
    unsigned char buffer[16384];
    for (;;) {
        size_t done = 0;
        code = mpg123_read(mh, buffer, sizeof buffer, &done);
        // The format is reported before the samples that use it, so rate and channels are set by
        // the time any are appended. A repeated report is accepted if both values match.
        if (code == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0, encoding = 0;
            mpg123_getformat(mh, &rate, &channels, &encoding);
            if (formatKnown && (rate != sound->sampleRate || channels != sound->channels))
                throw AudioDecodeError("MP3 decoding failed: the format changes within the file");
            formatKnown = true;
            sound->sampleRate = static_cast<int32_t>(rate);
            sound->channels = channels;
            // Counts samples across channels: 600 s at 44100 Hz in stereo allows 52,920,000.
            maxSamples = static_cast<size_t>(MaxDecodedSeconds * rate * channels);
        }
        const int16_t* samples = reinterpret_cast<const int16_t*>(buffer);
        // Runs before the exit tests because a read that ends the loop can still deliver samples.
        // done is in bytes, hence the division.
        sound->samples.insert(sound->samples.end(), samples, samples + done / sizeof(int16_t));
        if (formatKnown && sound->samples.size() > maxSamples)
            throw AudioDecodeError("MP3 decoding failed: the sound is longer than " +
                                   std::to_string(MaxDecodedSeconds) + " s");
        // With all input already fed, a request for more means the bytes are used up, so it ends
        // the loop just as DONE does.
        if (code == MPG123_NEED_MORE || code == MPG123_DONE)
            break;
        if (code != MPG123_OK && code != MPG123_NEW_FORMAT)
            Fail("the stream is damaged", code);
    }
    if (!formatKnown || sound->samples.empty())
        throw AudioDecodeError("MP3 decoding failed: no audio frames in " + std::to_string(size) +
                               " bytes");
    return sound;
}

}  // namespace kestrel::platform
