/*
 * Carries one bundle from file to told samples: startLoad reads the bytes, decode turns them into
 * a current load, and the finished load's items are merged into items_ before the samples hear of
 * it. Two guards keep overtaken work out: readToken_ covers the read, and the identity of current_
 * covers the decoding. The continuations hold the bundle weakly, so it must be owned by a
 * shared_ptr, and a pending promise does not keep it alive.
 */
#include "bundle/audio/AudioBundle.h"

#include "bundle/audio/AudioSample.h"
#include "promise/Promise.h"
#include "vfs/Path.h"
#include "vfs/promise/VFSReadFilePromise.h"

namespace kestrel {

std::string AudioBundle::PathOf(const std::string& reference) {
    return "/bundle/" + reference + ".mp3.audio";
}

const AudioBundleItem* AudioBundle::getItem(const std::string& id) const {
    auto found = items_.find(id);
    return found == items_.end() ? nullptr : found->second.get();
}

PromisePtr AudioBundle::startLoad(IVirtualFileSystem& vfs) {
    if (started_)
        return nullptr;
    started_ = true;
    // A first start takes token 1, an unload moves readToken_ to 2 and the next start takes 3; the
    // first read, arriving late with 1, then settles with false and never reaches decode.
    const uint64_t token = ++readToken_;
    std::weak_ptr<AudioBundle> weak = weak_from_this();
    auto current = [weak, token]() -> std::shared_ptr<AudioBundle> {
        std::shared_ptr<AudioBundle> self = weak.lock();
        return self && self->readToken_ == token ? self : nullptr;
    };
    return VFSReadFilePromise::Read(vfs, Path::FromString(PathOf(reference_)))
        ->then(
            [current](const Value& bytes) -> Value {
                std::shared_ptr<AudioBundle> self = current();
                if (!self)
                    return Value(false);
                return Value(self->decode(bytes.asBytes()));
            },
            [current](const Value& reason) -> Value {
                std::shared_ptr<AudioBundle> self = current();
                if (!self)
                    return Value(false);
                self->failLoad(reason);
                return Value(true);
            });
}

PromisePtr AudioBundle::decode(std::shared_ptr<const ByteArray> bytes) {
    if (current_)
        current_->cancel();
    std::shared_ptr<AudioBundleLoad> load = AudioBundleLoad::Start(reference_, std::move(bytes));
    // Set before the continuation is attached, since that accepts only the load current_ still
    // names. This is also the owning reference; the continuation's own is weak.
    current_ = load;
    std::weak_ptr<AudioBundle> weak = weak_from_this();
    std::weak_ptr<AudioBundleLoad> token = load;
    return load->finished()->then([weak, token](const Value&) -> Value {
        std::shared_ptr<AudioBundle> self = weak.lock();
        std::shared_ptr<AudioBundleLoad> finished = token.lock();
        if (!self || !finished || self->current_ != finished || finished->cancelled())
            return Value(false);
        // Where two entries share an id, the later one in file order wins.
        for (const std::shared_ptr<AudioBundleItem>& item : finished->items())
            self->items_[item->id()] = item;
        // Cleared before the samples are told, so loading() is already false when they are called.
        self->current_.reset();
        self->tellLoaded();
        return Value(true);
    });
}

void AudioBundle::failLoad(const Value& reason) {
    if (current_)
        current_->cancel();
    current_.reset();
    AudioBundleLoad::LogFailure(reference_, reason);
    tellLoaded();
}

void AudioBundle::tellLoaded() {
    for (const std::shared_ptr<AudioSample>& sample : samples_)
        sample->onBundleLoaded(*this);
}

void AudioBundle::dropLoad() {
    ++readToken_;
    if (current_)
        current_->cancel();
    current_.reset();
}

bool AudioBundle::unload(bool policyUnloads) {
    if (!policyUnloads)
        return false;
    dropLoad();
    // Lets the next startLoad read the file again; items_ stays filled until that load replaces
    // its entries.
    started_ = false;
    for (const std::shared_ptr<AudioSample>& sample : samples_)
        sample->onBundleUnloaded(*this);
    return true;
}

void AudioBundle::reset() {
    dropLoad();
    items_.clear();
}

}  // namespace kestrel
