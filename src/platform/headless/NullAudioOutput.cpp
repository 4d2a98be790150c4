/*
 * Plays sounds without a device: decoded sounds and streams both go through State::start, which
 * makes a channel, puts it in the shared sounding list and, when the length is finite, sets a
 * timer for its end. The output owns the State, while streams and channels hold it weakly, so a
 * stop or an end after the output has gone finds no list to change. A channel leaves the list
 * through stop() or end(). A stream learns its length in load(), so load must come before play for
 * the declared length to count.
 */
#include "platform/headless/NullAudioOutput.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Platform.h"

namespace kestrel::platform {

class NullStream;

// Sounding channels are held strongly, so one whose caller dropped its handle still runs to its
// end; open streams are held weakly and live only as long as their users keep them.
struct NullChannel::State {
    size_t limit = 32;
    std::vector<std::shared_ptr<NullChannel>> sounding;
    std::map<std::string, double> streams;
    std::vector<std::weak_ptr<NullStream>> open;

    static std::shared_ptr<NullChannel> start(const std::shared_ptr<State>& state, double lengthMs,
                                              double startMs, const ChannelSettings& settings,
                                              const std::string& uri);

    void drop(const NullChannel* channel) {
        sounding.erase(std::remove_if(sounding.begin(), sounding.end(),
                                      [&](const auto& c) { return c.get() == channel; }),
                       sounding.end());
    }
};

namespace {

// Infinity lets position() grow without a cap and makes start() skip the end timer, so such a
// channel sounds until it is stopped.
constexpr double Unknown = std::numeric_limits<double>::infinity();

}  // namespace

class NullStream : public IStreamSound {
public:
    explicit NullStream(std::weak_ptr<NullChannel::State> state) : state_(std::move(state)) {}

    void setOnIOError(std::function<void(const std::string&)> onError) override {
        onError_ = std::move(onError);
    }
    void load(const std::string& uri, int64_t) override {
        uri_ = uri;
        if (auto state = state_.lock()) {
            auto known = state->streams.find(uri);
            if (known != state->streams.end()) {
                lengthMs_ = known->second;
                return;
            }
        }
        // Reached for an undeclared address and also when the output is gone; the timer lets a
        // handler set just after load() still hear the error.
        fail("Stream not found: " + uri);
    }
    AudioChannelPtr play(double startMs, const ChannelSettings& settings) override {
        auto state = state_.lock();
        if (closed_ || !state)
            return nullptr;
        auto channel = NullChannel::State::start(state, lengthMs_, startMs, settings, uri_);
        if (channel)
            channels_.push_back(channel);
        return channel;
    }
    void close() override {
        closed_ = true;
        // stop() does not run the end callback, and it returns at once for channels already ended.
        for (const auto& weak : channels_)
            if (auto channel = weak.lock())
                channel->stop();
        channels_.clear();
    }

    const std::string& uri() const { return uri_; }
    bool closed() const { return closed_; }
    // Reports the error from a timer, unless the stream is closed by then.
    void fail(const std::string& text) {
        std::weak_ptr<NullStream> weak = self_;
        Platform::timers().setTimeout(0, [weak, text] {
            auto stream = weak.lock();
            if (stream && !stream->closed_ && stream->onError_)
                stream->onError_(text);
        });
    }

    std::weak_ptr<NullStream> self_;

private:
    std::weak_ptr<NullChannel::State> state_;
    std::function<void(const std::string&)> onError_;
    std::string uri_;
    double lengthMs_ = Unknown;
    std::vector<std::weak_ptr<NullChannel>> channels_;
    bool closed_ = false;
};

std::shared_ptr<NullChannel> NullChannel::State::start(const std::shared_ptr<State>& state,
                                                       double lengthMs, double startMs,
                                                       const ChannelSettings& settings,
                                                       const std::string& uri) {
    if (state->sounding.size() >= state->limit)
        return nullptr;
    auto channel = std::make_shared<NullChannel>();
    state->sounding.push_back(channel);
    channel->output_ = state;
    channel->uri_ = uri;
    channel->lengthMs_ = lengthMs;
    // A start past the end becomes the length, so the channel ends by a timer of 0 ms and not
    // inside play(), which leaves time to call setOnEnd.
    channel->startMs_ = std::clamp(startMs, 0.0, lengthMs);
    channel->startedAt_ = Platform::clock().nowMs();
    channel->settings_ = settings;
    if (std::isfinite(lengthMs)) {
        // Rounding up keeps the end from coming early: length 1000 started at 250.5 leaves 749.5,
        // so the timer waits 750 ms.
        auto remaining = static_cast<int64_t>(std::ceil(lengthMs - channel->startMs_));
        std::weak_ptr<NullChannel> weak = channel;
        Platform::timers().setTimeout(remaining, [weak] {
            if (auto c = weak.lock(); c && !c->stopped_ && !c->ended_)
                c->end();
        });
    }
    return channel;
}

// Once stopped or ended, startMs_ holds the final position, because stop() and end() both write it
// there.
double NullChannel::position() const {
    if (stopped_ || ended_)
        return startMs_;
    double elapsed = static_cast<double>(Platform::clock().nowMs() - startedAt_);
    return std::min(lengthMs_, startMs_ + elapsed);
}

void NullChannel::stop() {
    if (stopped_ || ended_)
        return;
    // Must come before stopped_ is set, or position() would return the old start.
    startMs_ = position();
    stopped_ = true;
    if (auto state = output_.lock())
        state->drop(this);
}

void NullChannel::end() {
    startMs_ = lengthMs_;
    ended_ = true;
    // The output's list may hold the last reference.
    auto keep = std::move(onEnd_);
    if (auto state = output_.lock())
        state->drop(this);
    // Runs last, so the callback sees ended() true and its slot already free, and can start
    // another sound even at the limit.
    if (keep)
        keep();
}

NullAudioOutput::NullAudioOutput() : state_(std::make_shared<NullChannel::State>()) {}

NullAudioOutput::~NullAudioOutput() = default;

AudioChannelPtr NullAudioOutput::play(const DecodedSoundPtr& sound, double startMs,
                                      const ChannelSettings& settings) {
    if (!sound)
        return nullptr;
    return NullChannel::State::start(state_, sound->lengthMs(), startMs, settings, "");
}

StreamSoundPtr NullAudioOutput::createStream() {
    auto stream = std::make_shared<NullStream>(state_);
    // fail() needs this weak self for its timer; a strong one would keep the stream alive forever.
    stream->self_ = stream;
    auto& open = state_->open;
    open.erase(std::remove_if(open.begin(), open.end(), [](const auto& w) { return w.expired(); }),
               open.end());
    open.push_back(stream);
    return stream;
}

void NullAudioOutput::setChannelLimit(size_t limit) {
    // Lowering the limit stops nothing; new plays are refused until fewer channels than the limit
    // sound.
    state_->limit = limit;
}

void NullAudioOutput::addStream(const std::string& uri, double lengthMs) {
    // Declaring an address again replaces its length, but streams already loaded keep the one they
    // copied.
    state_->streams[uri] = lengthMs;
}

void NullAudioOutput::failStream(const std::string& uri, const std::string& text) {
    for (const auto& weak : state_->open)
        if (auto stream = weak.lock(); stream && !stream->closed() && stream->uri() == uri)
            stream->fail(text);
}

std::vector<std::shared_ptr<NullChannel>> NullAudioOutput::sounding() const {
    // A copy, so a caller can stop channels while walking it.
    return state_->sounding;
}

}  // namespace kestrel::platform
