/*
 * Decodes one item's byte range of the bundle file into its sound. load queues a single
 * green-thread step that runs the private decode, and a throw there becomes the promise's
 * rejection. The step shares ownership of the file bytes but holds the item weakly, so the bytes
 * outlast the wait while a dropped item is not kept alive.
 */
#include "bundle/audio/AudioBundleItem.h"

#include "async/GreenThread.h"
#include "async/Runnable.h"
#include "error/KestrelError.h"
#include "promise/Promise.h"

namespace kestrel {

AudioBundleItem::AudioBundleItem(std::string id, int32_t pos, int32_t size, size_t maxSamples)
    : id_(std::move(id)), pos_(pos), size_(size), maxSamples_(maxSamples) {}

void AudioBundleItem::decode(const ByteArray& data) {
    // The sum is taken in 64 bits: pos 2147483647 plus size 1 would overflow int32_t. A range may
    // end exactly at the file's end, as pos 60 and size 40 do in 100 bytes.
    if (pos_ < 0 || size_ < 0 ||
        int64_t{pos_} + int64_t{size_} > static_cast<int64_t>(data.length()))
        throw KestrelError(
            "audio_bundle.invalid_range",
            "Audio item $(id) of $(size) bytes at $(pos) lies outside the file of "
            "$(length) bytes",
            std::make_shared<Record>(Record{{"id", id_},
                                            {"pos", static_cast<double>(pos_)},
                                            {"size", static_cast<double>(size_)},
                                            {"length", static_cast<double>(data.length())}}));
    platform::DecodedSoundPtr sound =
        platform::Audio::DecodeMp3(data.data() + pos_, static_cast<size_t>(size_));
    // The length is known only after decoding. With the default limit, 5760000 samples still pass
    // and 5760001 do not.
    if (sound->samples.size() > maxSamples_)
        throw KestrelError(
            "audio_bundle.item_too_long",
            "Audio item $(id) decodes to $(samples) samples, more than $(max)",
            std::make_shared<Record>(Record{{"id", id_},
                                            {"samples", static_cast<double>(sound->samples.size())},
                                            {"max", static_cast<double>(maxSamples_)}}));
    // Assigned last, so a decode that throws leaves the earlier sound_ in place.
    sound_ = std::move(sound);
}

PromisePtr AudioBundleItem::load(std::shared_ptr<const ByteArray> data) {
    PromisePtr decoded = Promise::Create();
    std::weak_ptr<AudioBundleItem> weak = weak_from_this();
    GreenThread::Start(Runnable::Make([decoded, data = std::move(data), weak] {
        std::shared_ptr<AudioBundleItem> item = weak.lock();
        if (!item) {
            decoded->resolve(Value(false));
            return;
        }
        try {
            item->decode(*data);
            decoded->resolve(Value(true));
        } catch (...) {
            decoded->reject(Value(std::current_exception()));
        }
    }));
    return decoded;
}

}  // namespace kestrel
