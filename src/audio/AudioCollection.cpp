/*
 * Maps sample ids to playable sources and tracks their loads in separate records. A load request
 * stores its promise in the record, and the promise's callback later registers the source,
 * provided that record is still the current one. Playing looks only at the registered sources and
 * falls back to requesting a load. A reload swaps the records out and replays the counted ones
 * through load_sample.
 */
#include "audio/AudioCollection.h"

#include "log/Logger.h"
#include "promise/Promise.h"

namespace kestrel {

AudioCollection::AudioCollection(std::shared_ptr<IAudioLoader> loader)
    : loader_(std::move(loader)) {}

std::shared_ptr<SampleLoadInfo> AudioCollection::record(const std::string& id) {
    auto& slot = sample_loaders_[id];
    if (!slot) {
        slot = std::make_shared<SampleLoadInfo>();
        slot->id = id;
    }
    return slot;
}

void AudioCollection::request(const std::shared_ptr<SampleLoadInfo>& info) {
    // The promise stays in the record after it settles, so it also marks the id as already asked
    // for.
    if (info->promise)
        return;
    PromisePtr promise = loader_->load(info->id);
    info->promise = promise;
    // Weak handles keep the callback from prolonging the life of the collection's records or of
    // the promise itself.
    std::weak_ptr<bool> alive = alive_;
    std::weak_ptr<SampleLoadInfo> weakInfo = info;
    std::weak_ptr<Promise> weakPromise = promise;
    promise->then(
        [this, alive, weakInfo, weakPromise](const Value& result) -> Value {
            auto info = weakInfo.lock();
            // alive is tested before any member is touched, because this may dangle once the
            // collection is gone.
            if (alive.expired() || !info)
                return Value();
            // During a reload the old record can still be alive while set aside. Comparing record
            // and promise drops its late result instead of overwriting what the new load
            // registers.
            auto stored = sample_loaders_.find(info->id);
            if (stored == sample_loaders_.end() || stored->second != info ||
                info->promise != weakPromise.lock())
                return Value();
            register_sample(info->id, result.objectAs<IAudioSource>());
            Log.trace("audio", "Loaded sample $(id)", Record{{"id", info->id}});
            return Value();
        },
        [id = info->id](const Value& reason) -> Value {
            // Uses only the captured id, so it does not depend on the collection still existing.
            Log.warning("audio", "Sample $(id) did not load: $(error)",
                        Record{{"id", id}, {"error", reason}});
            return Value();
        });
}

void AudioCollection::load_sample(const std::string& id) {
    auto info = record(id);
    info->refs += 1;
    request(info);
}

void AudioCollection::unload_sample(const std::string& id) {
    record(id)->refs -= 1;
}

void AudioCollection::register_sample(const std::string& id, AudioSourcePtr source) {
    samples_[id] = std::move(source);
}

AudioSourcePtr AudioCollection::findSample(const std::string& id) const {
    auto found = samples_.find(id);
    return found == samples_.end() ? nullptr : found->second;
}

std::shared_ptr<AudioPlayback> AudioCollection::playSample(const std::string& id, double volume,
                                                           double panning) {
    AudioSourcePtr source = findSample(id);
    if (!source) {
        // The record's count stays as it was, so a sample that was only ever played has count 0
        // and is not brought back by reload_end.
        request(record(id));
        return nullptr;
    }
    auto playback = AudioPlayback::Make(std::move(source));
    playback->setVolume(volume);
    playback->setPanning(panning);
    playback->resume();
    return playback;
}

void AudioCollection::reset() {
    samples_.clear();
    sample_loaders_.clear();
}

void AudioCollection::reload_begin() {
    reload_loaders_ = std::make_unique<Records>(std::move(sample_loaders_));
    samples_.clear();
    // A moved-from map is only guaranteed to be valid, not empty, hence the explicit clear.
    sample_loaders_.clear();
}

void AudioCollection::reload_end() {
    if (!reload_loaders_)
        return;
    // Taking the records out first leaves the member null, so another reload_end without a new
    // reload_begin does nothing.
    std::unique_ptr<Records> aside = std::move(reload_loaders_);
    for (const auto& [id, info] : *aside) {
        if (info->refs == 0)
            continue;
        load_sample(id);
        // load_sample has just added one reference, so the old count replaces it: a record that
        // had 3 goes to 1 on a fresh record, then back to 3.
        record(id)->refs = info->refs;
    }
}

// The pointer is borrowed from the record and is valid only as long as the record lives.
const SampleLoadInfo* AudioCollection::loadInfo(const std::string& id) const {
    auto found = sample_loaders_.find(id);
    return found == sample_loaders_.end() ? nullptr : found->second.get();
}

}  // namespace kestrel
