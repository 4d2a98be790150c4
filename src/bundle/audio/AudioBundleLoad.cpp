/*
 * Turns a bundle file's bytes into decoded items: Start reads the table, queues one decode per
 * entry and joins their promises into finished_. The caller must keep the returned load, because
 * items_ holds the items for their pending steps and the callbacks refer to the load only weakly.
 */
#include "bundle/audio/AudioBundleLoad.h"

#include "bundle/audio/AudioBundleTable.h"
#include "log/Logger.h"
#include "promise/Promise.h"

namespace kestrel {

void AudioBundleLoad::LogFailure(const std::string& reference, const Value& reason) {
    Log.warning("audio_bundle", "Failed to load audio bundle $(name): $(reason)",
                Record{{"name", reference}, {"reason", reason}});
}

std::shared_ptr<AudioBundleLoad> AudioBundleLoad::Start(std::string reference,
                                                        std::shared_ptr<const ByteArray> bytes) {
    auto load = std::make_shared<AudioBundleLoad>(std::move(reference));
    std::vector<AudioBundleEntry> entries;
    try {
        entries = AudioBundleTable::Read(*bytes);
    } catch (...) {
        LogFailure(load->reference_, Value(std::current_exception()));
        // AudioBundle::decode does not look at this value: it merges the empty item list and still
        // tells its samples.
        load->finished_ = Promise::Resolve(Value(false));
        return load;
    }
    ValueArray decodes;
    std::weak_ptr<AudioBundleLoad> weak = load;
    for (AudioBundleEntry& e : entries) {
        auto item = std::make_shared<AudioBundleItem>(std::move(e.id), e.pos, e.size);
        PromisePtr decoded = item->load(bytes);
        load->items_.push_back(item);
        // Turning a rejection into a plain value here keeps one bad item from rejecting the joined
        // promise.
        decodes.push_back(Value(decoded->then({}, [weak, id = item->id()](const Value& reason) {
            std::shared_ptr<AudioBundleLoad> self = weak.lock();
            if (self && !self->cancelled_)
                Log.warning("audiobundle", "Failed to load sample $(atlas)::$(id): $(err)",
                            Record{{"atlas", self->reference_}, {"id", id}, {"err", reason}});
            return Value(false);
        })));
    }
    load->finished_ =
        Promise::All(std::move(decodes))->then([](const Value&) { return Value(true); });
    return load;
}

void AudioBundleLoad::cancel() {
    // The flag silences warnings from decodes that fail later; clearing the list releases the
    // items, so steps still waiting find theirs gone.
    cancelled_ = true;
    items_.clear();
}

}  // namespace kestrel
