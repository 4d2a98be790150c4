/*
 * Mixes decoded sounds and MP3 streams into one stereo 16-bit SDL device. SDL's device thread
 * calls Mixer::Callback to mix the voices still playing, while a repeating timer on the
 * application thread refills stream buffers, reports ends and removes finished voices. Playing
 * creates a Voice with the playback state and returns an SdlChannel as its handle; once a voice is
 * listed, both threads reach its changing state under the device lock. Streams decode into a
 * StreamPcm that their voice drains. Channels and streams share ownership of the Mixer, so it can
 * outlive the SdlAudioOutput.
 */
#include "platform/sdl/SdlAudioOutput.h"

#include <SDL.h>
#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Http.h"
#include "platform/Platform.h"

namespace kestrel::platform {
namespace {

constexpr int64_t PumpMs = 20;
// Decoder reads per stream and pump, so that a slow source never stalls a frame for long.
constexpr int MaxReadsPerPump = 32;

// Decoded stream frames waiting to be played, from the front.
struct StreamPcm {
    int32_t rate = 44100;
    int32_t channels = 2;
    // Interleaved, so 4096 samples in two channels are 2048 frames. SdlStream::pump() appends at
    // the back and mixVoice() erases from the front.
    std::deque<int16_t> samples;
    // Lets mixVoice() tell a finished stream from one whose decoder has merely fallen behind;
    // seek() clears it again.
    bool eof = false;
    size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

// What the device thread plays. Every field but the immutable ones is read and written
// under the device lock.
struct Voice {
    // Either sound or pcm is set, never both, and which one it is selects the source in mixVoice()
    // and position().
    DecodedSoundPtr sound;
    std::shared_ptr<StreamPcm> pcm;
    double startMs = 0;
    // Read position in source frames (fractional while resampling): into the sound, or from
    // the front of the stream's frames; and the frames consumed since the start.
    double frame = 0;
    // Not reduced when the stream buffer is trimmed, unlike frame, so position() can be computed
    // from it.
    double consumed = 0;
    float left = 1, right = 1;
    bool stopped = false;
    bool ended = false;
};

// Panning only lowers the opposite side: volume 0.8 with pan 0.25 gives left 0.6 and right 0.8.
// Volume has no upper limit here; mix() clamps the final sum.
void Gains(const ChannelSettings& s, float& left, float& right) {
    double volume = std::max(0.0, s.volume);
    double pan = std::clamp(s.pan, -1.0, 1.0);
    left = static_cast<float>(volume * std::min(1.0, 1 - pan));
    right = static_cast<float>(volume * std::min(1.0, 1 + pan));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The path of a "file://" address; a "%" without two hex digits stays as it is.
std::string DecodeFileUrl(const std::string& url) {
    std::string path;
    for (size_t i = 7; i < url.size(); ++i) {
        int high = i + 2 < url.size() ? HexDigit(url[i + 1]) : -1;
        int low = i + 2 < url.size() ? HexDigit(url[i + 2]) : -1;
        if (url[i] == '%' && high >= 0 && low >= 0) {
            path += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            path += url[i];
        }
    }
    return path;
}

bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

class SdlChannel;
class SdlStream;

struct SdlAudioOutput::Mixer : std::enable_shared_from_this<SdlAudioOutput::Mixer> {
    SDL_AudioDeviceID device = 0;
    int rate = 44100;
    std::vector<std::shared_ptr<Voice>> voices;  // under the device lock
    // Used on the application thread only, hence without the lock. The weak pointers leave the
    // lifetime of channels and streams to whoever holds them.
    std::vector<std::weak_ptr<SdlChannel>> channels;
    std::vector<std::weak_ptr<SdlStream>> streams;
    // Reset when the SdlAudioOutput goes away, so that a pump timer still queued does nothing even
    // if channels keep the mixer itself alive.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    struct Lock {
        explicit Lock(SDL_AudioDeviceID d) : device(d) { SDL_LockAudioDevice(device); }
        ~Lock() { SDL_UnlockAudioDevice(device); }
        SDL_AudioDeviceID device;
    };

    static void Callback(void* userdata, Uint8* bytes, int length) {
        // A frame is two 16-bit samples, or four bytes: a length of 4096 means 1024 frames.
        static_cast<Mixer*>(userdata)->mix(reinterpret_cast<int16_t*>(bytes),
                                           length / (2 * static_cast<int>(sizeof(int16_t))));
    }
    void mix(int16_t* out, int frames);
    void mixVoice(Voice& voice, std::vector<float>& acc, int frames);
    std::shared_ptr<SdlChannel> start(std::shared_ptr<Voice> voice, const ChannelSettings& s);
    void schedulePump();
    void pump();
};

class SdlChannel : public IAudioChannel {
public:
    SdlChannel(std::shared_ptr<SdlAudioOutput::Mixer> mixer, std::shared_ptr<Voice> voice)
        : mixer_(std::move(mixer)), voice_(std::move(voice)) {}

    // Start time plus source frames consumed: a start at 1000 ms and 22050 frames at 44100 Hz give
    // 1500 ms. It counts frames mixed, which run ahead of what is heard by the device's buffering.
    double position() const override {
        SdlAudioOutput::Mixer::Lock lock(mixer_->device);
        double rate = voice_->sound ? voice_->sound->sampleRate : voice_->pcm->rate;
        return voice_->startMs + voice_->consumed * 1000.0 / rate;
    }
    void setSettings(const ChannelSettings& settings) override {
        float left, right;
        Gains(settings, left, right);
        // Both gains change under one lock, so a block is never mixed with one old and one new
        // side.
        SdlAudioOutput::Mixer::Lock lock(mixer_->device);
        voice_->left = left;
        voice_->right = right;
    }
    void stop() override {
        SdlAudioOutput::Mixer::Lock lock(mixer_->device);
        voice_->stopped = true;
    }
    void setOnEnd(std::function<void()> onEnd) override { onEnd_ = std::move(onEnd); }

    // On the application thread: reports the end once; true once the channel is over.
    bool poll() {
        bool ended, stopped;
        {
            // The flags are copied and the lock released before the callback runs, since the
            // callback may take a while or start other sounds and must not hold up the device
            // thread.
            SdlAudioOutput::Mixer::Lock lock(mixer_->device);
            ended = voice_->ended;
            stopped = voice_->stopped;
        }
        // A stopped channel reports no end, even when its sound has also run out.
        if (ended && !stopped && !reported_) {
            reported_ = true;
            // Moved to a local first, so the callback can install a new onEnd_ without replacing
            // the function that is running.
            if (auto onEnd = std::move(onEnd_)) {
                onEnd_ = nullptr;
                onEnd();
            }
        }
        return ended || stopped;
    }
    const std::shared_ptr<Voice>& voice() const { return voice_; }

private:
    std::shared_ptr<SdlAudioOutput::Mixer> mixer_;
    std::shared_ptr<Voice> voice_;
    std::function<void()> onEnd_;
    bool reported_ = false;
};

// An MP3 stream read from a local file or from an HTTP body held whole in memory. Its single
// StreamPcm serves successive play() calls, so at most one voice may drain it at a time.
class SdlStream : public IStreamSound, public IHttpEvents {
public:
    explicit SdlStream(std::shared_ptr<SdlAudioOutput::Mixer> mixer) : mixer_(std::move(mixer)) {}
    ~SdlStream() override {
        // The mixer's list also owns the voice, so without this the samples already buffered would
        // go on playing after the stream is gone.
        stopVoices();
        closeDecoder();
    }

    void setOnIOError(std::function<void(const std::string&)> onError) override {
        onError_ = std::move(onError);
    }
    // A file is opened at once, while an HTTP address is opened only when the complete body has
    // arrived. play() may be called before that; its voice stays silent until pump() has decoded
    // something. The buffer time is raised to at least four pumps, 80 ms, so that it outlasts the
    // gap between refills.
    void load(const std::string& uri, int64_t bufferMs) override {
        uri_ = uri;
        bufferMs_ = std::max<int64_t>(bufferMs, PumpMs * 4);
        if (StartsWith(uri, "file://")) {
            path_ = DecodeFileUrl(uri);
            open();
        } else if (StartsWith(uri, "http://") || StartsWith(uri, "https://")) {
            HttpRequestData request;
            request.url = uri;
            request.answer = HttpAnswerKind::Content;
            try {
                transfer_ = Http::current().start(request, *this);
            } catch (const std::exception& e) {
                fail(e.what());
            }
        } else {
            fail("Unsupported stream address: " + uri);
        }
    }
    AudioChannelPtr play(double startMs, const ChannelSettings& settings) override;
    void close() override {
        closed_ = true;
        transfer_.reset();
        stopVoices();
        closeDecoder();
    }

    void onHttpProgress(int64_t, int64_t) override {}
    void onHttpResponse(int32_t status, std::vector<uint8_t> body) override {
        transfer_.reset();
        if (status < 200 || status > 299) {
            fail("HTTP status " + std::to_string(status) + " for " + uri_);
            return;
        }
        // The decoder reads straight from body_, so it must be in place before open() and stay
        // unchanged while the decoder exists.
        body_ = std::move(body);
        open();
    }
    void onHttpFailure(const std::string&, const std::string& text) override {
        transfer_.reset();
        fail(text + ": " + uri_);
    }

    // On the application thread: decodes until the buffer holds its time of sound.
    void pump();
    bool closed() const { return closed_; }

private:
    // Reader callback for mpg123. bodyAt_ never passes the body's size, so the subtraction cannot
    // wrap; at the end it returns 0, which means end of data.
    static ssize_t ReadBody(void* handle, void* out, size_t count) {
        auto* self = static_cast<SdlStream*>(handle);
        size_t n = std::min(count, self->body_.size() - self->bodyAt_);
        std::memcpy(out, self->body_.data() + self->bodyAt_, n);
        self->bodyAt_ += n;
        return static_cast<ssize_t>(n);
    }
    static off_t SeekBody(void* handle, off_t offset, int whence) {
        auto* self = static_cast<SdlStream*>(handle);
        off_t base = whence == SEEK_SET   ? 0
                     : whence == SEEK_CUR ? static_cast<off_t>(self->bodyAt_)
                                          : static_cast<off_t>(self->body_.size());
        off_t to = base + offset;
        // The position just past the last byte is allowed, and the next read there returns 0.
        if (to < 0 || to > static_cast<off_t>(self->body_.size()))
            return -1;
        self->bodyAt_ = static_cast<size_t>(to);
        return to;
    }

    void open();
    void seek(double startMs);
    void stopVoices();
    void closeDecoder() {
        if (decoder_)
            mpg123_delete(decoder_);
        decoder_ = nullptr;
    }
    // Reports the error from a timer, once, unless the stream is closed by then.
    void fail(const std::string& text) {
        if (failed_)
            return;
        // From here on play() returns null and pump() does nothing. Only the first error is
        // reported.
        failed_ = true;
        closeDecoder();
        std::weak_ptr<bool> alive = alive_;
        Platform::timers().setTimeout(0, [this, alive, text] {
            if (!alive.expired() && !closed_ && onError_)
                onError_(text);
        });
    }

    std::shared_ptr<SdlAudioOutput::Mixer> mixer_;
    std::function<void(const std::string&)> onError_;
    std::string uri_;
    std::string path_;
    std::vector<uint8_t> body_;
    size_t bodyAt_ = 0;
    std::unique_ptr<IHttpTransfer> transfer_;
    int64_t bufferMs_ = 5000;
    mpg123_handle* decoder_ = nullptr;
    // Shared with the stream's voice, which may outlive the stream.
    std::shared_ptr<StreamPcm> pcm_ = std::make_shared<StreamPcm>();
    std::shared_ptr<Voice> voice_;
    // Start time requested before the decoder was open, applied by open(); negative when there is
    // none.
    double pendingSeekMs_ = -1;
    bool closed_ = false;
    bool failed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

void SdlStream::open() {
    int code = MPG123_OK;
    decoder_ = mpg123_new(nullptr, &code);
    if (!decoder_) {
        fail(std::string("MP3 decoder: ") + mpg123_plain_strerror(code));
        return;
    }
    mpg123_param(decoder_, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Clears mpg123's default formats and then allows only signed 16-bit output at each rate it
    // supports, because pump() reads the bytes as int16_t. Rate conversion is left to mixVoice().
    mpg123_format_none(decoder_);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(decoder_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    // An empty path_ means the data came over HTTP and is read from body_ through the callbacks.
    if (path_.empty()) {
        mpg123_replace_reader_handle(decoder_, &SdlStream::ReadBody, &SdlStream::SeekBody, nullptr);
        code = mpg123_open_handle(decoder_, this);
    } else {
        code = mpg123_open(decoder_, path_.c_str());
    }
    long rate = 0;
    int channels = 0, encoding = 0;
    if (code == MPG123_OK)
        code = mpg123_getformat(decoder_, &rate, &channels, &encoding);
    if (code != MPG123_OK) {
        fail("Stream not readable: " + uri_ + " (" + mpg123_strerror(decoder_) + ")");
        return;
    }
    // A voice started before the stream opened may already be in the mixer, reading the rate and
    // channel count on the device thread.
    SdlAudioOutput::Mixer::Lock lock(mixer_->device);
    pcm_->rate = static_cast<int32_t>(rate);
    pcm_->channels = channels;
    if (pendingSeekMs_ >= 0) {
        mpg123_seek(decoder_, static_cast<off_t>(pendingSeekMs_ * rate / 1000), SEEK_SET);
        pendingSeekMs_ = -1;
    }
}

// Buffered samples belong to the old position and are dropped. mpg123 seeks in sample frames: 1500
// ms at 44100 Hz is offset 66150. With no decoder yet the rate is unknown, so the time is kept in
// milliseconds.
void SdlStream::seek(double startMs) {
    SdlAudioOutput::Mixer::Lock lock(mixer_->device);
    pcm_->samples.clear();
    pcm_->eof = false;
    if (decoder_)
        mpg123_seek(decoder_, static_cast<off_t>(startMs * pcm_->rate / 1000), SEEK_SET);
    else
        pendingSeekMs_ = startMs;
}

void SdlStream::stopVoices() {
    if (!voice_)
        return;
    SdlAudioOutput::Mixer::Lock lock(mixer_->device);
    voice_->stopped = true;
}

AudioChannelPtr SdlStream::play(double startMs, const ChannelSettings& settings) {
    if (closed_ || failed_)
        return nullptr;
    // The old voice must stop before the seek, or it would drain samples decoded for the new one
    // from the shared buffer.
    stopVoices();
    seek(startMs);
    auto voice = std::make_shared<Voice>();
    voice->pcm = pcm_;
    voice->startMs = startMs;
    // Null when the mixer has no free slot; voice_ then still points to the earlier, stopped
    // voice.
    auto channel = mixer_->start(voice, settings);
    if (channel)
        voice_ = voice;
    return channel;
}

// At 44100 Hz stereo one read yields up to 2048 frames, so the 32 reads of a pump add at most
// 65536 frames, about 1.5 seconds. A buffer of 5000 ms is full at 220500 frames and therefore
// fills over several pumps.
void SdlStream::pump() {
    if (!decoder_ || closed_ || failed_)
        return;
    unsigned char buffer[8192];
    for (int reads = 0; reads < MaxReadsPerPump; ++reads) {
        {
            SdlAudioOutput::Mixer::Lock lock(mixer_->device);
            if (pcm_->eof || pcm_->frames() >= static_cast<size_t>(bufferMs_ * pcm_->rate / 1000))
                return;
        }
        size_t done = 0;
        // Decodes without the lock, so the device thread can go on mixing meanwhile. That thread
        // never touches decoder_, only pcm_.
        int code = mpg123_read(decoder_, buffer, sizeof buffer, &done);
        const auto* samples = reinterpret_cast<const int16_t*>(buffer);
        SdlAudioOutput::Mixer::Lock lock(mixer_->device);
        pcm_->samples.insert(pcm_->samples.end(), samples, samples + done / sizeof(int16_t));
        if (code == MPG123_DONE) {
            pcm_->eof = true;
            return;
        }
        // MPG123_NEW_FORMAT announces a format and is no failure, so the loop reads on.
        if (code != MPG123_OK && code != MPG123_NEW_FORMAT) {
            // Marks the end so that the voice plays what is already buffered and then ends,
            // instead of waiting for more.
            pcm_->eof = true;
            fail("Stream damaged: " + uri_ + " (" + mpg123_plain_strerror(code) + ")");
            return;
        }
    }
}

std::shared_ptr<SdlChannel> SdlAudioOutput::Mixer::start(std::shared_ptr<Voice> voice,
                                                         const ChannelSettings& s) {
    // Set before the voice is listed, because the device thread may mix it as soon as the lock is
    // released.
    Gains(s, voice->left, voice->right);
    {
        Lock lock(device);
        // Stopped and ended voices keep their slot until the next Mixer::pump() removes them.
        if (voices.size() >= MaxChannels)
            return nullptr;
        voices.push_back(voice);
    }
    auto channel = std::make_shared<SdlChannel>(shared_from_this(), std::move(voice));
    channels.push_back(channel);
    return channel;
}

// Adds one voice to the block, resampling by taking the source frame at or before the read
// position, without interpolation. A 22050 Hz source on a 44100 Hz device has a step of 0.5, so
// each source frame is used twice. Mono sources feed both sides.
void SdlAudioOutput::Mixer::mixVoice(Voice& voice, std::vector<float>& acc, int frames) {
    const bool stream = voice.pcm != nullptr;
    const int32_t srcRate = stream ? voice.pcm->rate : voice.sound->sampleRate;
    const int32_t srcChannels = stream ? voice.pcm->channels : voice.sound->channels;
    const double step = static_cast<double>(srcRate) / rate;
    for (int i = 0; i < frames; ++i) {
        auto at = static_cast<size_t>(voice.frame);
        size_t available = stream ? voice.pcm->frames() : voice.sound->frameCount();
        if (at >= available) {
            // A stream that is merely short of data leaves the rest of the block silent and
            // resumes in a later one; a sound, or a stream at eof, is over.
            if (!stream || voice.pcm->eof)
                voice.ended = true;
            break;
        }
        float l, r;
        if (stream) {
            l = voice.pcm->samples[at * srcChannels];
            r = srcChannels > 1 ? voice.pcm->samples[at * srcChannels + 1] : l;
        } else {
            l = voice.sound->samples[at * srcChannels];
            r = srcChannels > 1 ? voice.sound->samples[at * srcChannels + 1] : l;
        }
        acc[2 * i] += l * voice.left;
        acc[2 * i + 1] += r * voice.right;
        voice.frame += step;
        voice.consumed += step;
    }
    // Whole frames used are erased and the fraction kept: 1024 output frames from 48000 to 44100
    // Hz advance about 1114.56, so 1114 go and 0.56 carries over. The minimum is needed because a
    // step above 1 can carry the position past the last buffered frame.
    if (stream) {
        auto used = std::min(static_cast<size_t>(voice.frame), voice.pcm->frames());
        voice.pcm->samples.erase(voice.pcm->samples.begin(),
                                 voice.pcm->samples.begin() + used * srcChannels);
        voice.frame -= static_cast<double>(used);
    }
}

// Runs on the device thread with the device lock already held by SDL. Voices are summed in float
// at 16-bit scale and clamped once at the end: two samples of 30000 give 32767 instead of wrapping
// around.
void SdlAudioOutput::Mixer::mix(int16_t* out, int frames) {
    std::vector<float> acc(static_cast<size_t>(frames) * 2, 0.0f);
    for (const auto& voice : voices)
        if (!voice->stopped && !voice->ended)
            mixVoice(*voice, acc, frames);
    for (size_t i = 0; i < acc.size(); ++i)
        out[i] = static_cast<int16_t>(std::clamp(acc[i], -32768.0f, 32767.0f));
}

void SdlAudioOutput::Mixer::schedulePump() {
    std::weak_ptr<bool> token = alive;
    Platform::timers().setTimeout(PumpMs, [this, token] {
        if (token.expired())
            return;
        // The next timer is set before the work, so an exception from an end callback does not
        // stop the cycle.
        schedulePump();
        pump();
    });
}

void SdlAudioOutput::Mixer::pump() {
    std::vector<std::shared_ptr<SdlStream>> open;
    // Strong pointers keep each stream alive while it is pumped; closed and destroyed streams drop
    // out of the list here.
    for (const auto& weak : streams)
        if (auto stream = weak.lock(); stream && !stream->closed())
            open.push_back(stream);
    streams.assign(open.begin(), open.end());
    for (const auto& stream : open)
        stream->pump();

    std::vector<std::shared_ptr<SdlChannel>> live;
    for (const auto& weak : channels)
        if (auto channel = weak.lock())
            live.push_back(channel);
    // Emptied before polling, because an end callback may start a sound and so append to channels.
    // The loop walks the separate live list, which such additions do not disturb.
    channels.clear();
    for (const auto& channel : live)
        if (!channel->poll())
            channels.push_back(channel);
    // A voice that ended after its channel was polled can go too: the channel holds its own
    // reference and reports the end at the next pump.
    Lock lock(device);
    voices.erase(std::remove_if(voices.begin(), voices.end(),
                                [](const auto& v) { return v->stopped || v->ended; }),
                 voices.end());
}

SdlAudioOutput::SdlAudioOutput() : mixer_(std::make_shared<Mixer>()) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        throw std::runtime_error(std::string("SDL audio: ") + SDL_GetError());
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &Mixer::Callback;
    // A raw pointer, so the device has to be closed before the mixer is released.
    want.userdata = mixer_.get();
    // Only the rate may differ from the request; SDL converts the rest, so Callback can rely on
    // 16-bit stereo.
    mixer_->device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (mixer_->device == 0) {
        // Copied before the subsystem shuts down, which could change SDL's error text. The
        // shutdown is done here because the destructor does not run when the constructor throws.
        std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error("SDL audio: no device (" + reason + ")");
    }
    // Must be set before playback is unpaused, since mixVoice() divides by it on the device
    // thread.
    mixer_->rate = have.freq;
    SDL_PauseAudioDevice(mixer_->device, 0);
    mixer_->schedulePump();
}

SdlAudioOutput::~SdlAudioOutput() {
    mixer_->alive.reset();
    // Closing the device ends the callbacks, and mixer_ is released only after this body has
    // finished.
    SDL_CloseAudioDevice(mixer_->device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioOutput::deviceRate() const {
    return mixer_->rate;
}

AudioChannelPtr SdlAudioOutput::play(const DecodedSoundPtr& sound, double startMs,
                                     const ChannelSettings& settings) {
    if (!sound || sound->channels < 1 || sound->sampleRate < 1)
        return nullptr;
    auto voice = std::make_shared<Voice>();
    voice->sound = sound;
    // A start beyond the end is moved to the end, so the voice ends at its first mix and still
    // reports it. For a sound at 22050 Hz, 2000 ms becomes frame 44100.
    voice->startMs = std::clamp(startMs, 0.0, sound->lengthMs());
    voice->frame = voice->startMs * sound->sampleRate / 1000.0;
    return mixer_->start(voice, settings);
}

StreamSoundPtr SdlAudioOutput::createStream() {
    auto stream = std::make_shared<SdlStream>(mixer_);
    // Listed at creation so that the pump finds the stream; until its decoder is open, pumping it
    // does nothing.
    mixer_->streams.push_back(stream);
    return stream;
}

}  // namespace kestrel::platform
