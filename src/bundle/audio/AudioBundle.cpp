#include "bundle/audio/AudioBundle.h"

#include "bundle/audio/AudioSample.h"
#include "promise/Promise.h"

namespace kestrel {

std::string AudioBundle::PathOf(const std::string& reference) {
    return "/bundle/" + reference + ".mp3.audio";
}

const AudioBundleItem* AudioBundle::getItem(const std::string& id) const {
    auto found = items_.find(id);
    return found == items_.end() ? nullptr : found->second.get();
}

PromisePtr AudioBundle::load(std::shared_ptr<const ByteArray> bytes) {
    if (current_)
        current_->cancel();
    std::shared_ptr<AudioBundleLoad> load = AudioBundleLoad::Start(reference_, std::move(bytes));
    current_ = load;
    std::weak_ptr<AudioBundle> weak = weak_from_this();
    std::weak_ptr<AudioBundleLoad> token = load;
    return load->finished()->then([weak, token](const Value&) -> Value {
        std::shared_ptr<AudioBundle> self = weak.lock();
        std::shared_ptr<AudioBundleLoad> finished = token.lock();
        if (!self || !finished || self->current_ != finished || finished->cancelled())
            return Value(false);
        for (const std::shared_ptr<AudioBundleItem>& item : finished->items())
            self->items_[item->id()] = item;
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

void AudioBundle::unload() {
    if (current_)
        current_->cancel();
    current_.reset();
    for (const std::shared_ptr<AudioSample>& sample : samples_)
        sample->onBundleUnloaded(*this);
}

void AudioBundle::reset() {
    if (current_)
        current_->cancel();
    current_.reset();
    items_.clear();
}

}  // namespace kestrel
