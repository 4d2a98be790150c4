#pragma once
// One sound of an audio bundle: its id, the byte range of its MP3 data in the bundle file and,
// once decoded, its sound. Each item decodes in its own green-thread step, so decoding a
// bundle is spread over the frames' green-thread slices.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Audio.h"
#include "promise/IPromise.h"
#include "utils/ByteArray.h"

namespace kestrel {

class AudioBundleItem : public std::enable_shared_from_this<AudioBundleItem> {
public:
    // One minute of 48 kHz stereo: a bundle packs short sounds.
    static constexpr size_t kDefaultMaxSamples = 60 * 48000 * 2;

    AudioBundleItem(std::string id, int32_t pos, int32_t size,
                    size_t maxSamples = kDefaultMaxSamples);

    // Starts decoding the item's range of the bundle file in a green-thread step. The promise
    // resolves with true once the sound holds the decoded range and rejects with the reason
    // otherwise: a range outside the file (pos or size below 0, or pos + size past its
    // length), the decoder's error, or more decoded samples than the item may hold. When the
    // item is gone by the time the step runs (its bundle was reset), the step touches nothing
    // and resolves with false.
    PromisePtr load(std::shared_ptr<const ByteArray> data);

    const std::string& id() const { return id_; }
    int32_t pos() const { return pos_; }
    int32_t size() const { return size_; }
    // The decoded sound; null until a decode succeeded.
    platform::DecodedSoundPtr sound() const { return sound_; }

private:
    void decode(const ByteArray& data);

    std::string id_;
    int32_t pos_;
    int32_t size_;
    size_t maxSamples_;
    platform::DecodedSoundPtr sound_;
};

}  // namespace kestrel
