#pragma once
// What a playback plays: a source of one decoded platform sound. Sounds loaded from the
// content store are CachedAudioSamples; the resource bundles hand over their own sources.

#include <memory>

#include "data/Value.h"
#include "platform/Audio.h"
#include "promise/IPromise.h"

namespace kestrel {

class IAudioSource : public Object {
public:
    // The decoded sound, or null when there is none to play.
    virtual platform::DecodedSoundPtr getSound() const = 0;
};
using AudioSourcePtr = std::shared_ptr<IAudioSource>;

// A sound decoded once from bytes and kept for every play.
class CachedAudioSample : public IAudioSource {
public:
    explicit CachedAudioSample(platform::DecodedSoundPtr sound) : sound_(std::move(sound)) {}
    platform::DecodedSoundPtr getSound() const override { return sound_; }
    std::string className() const override { return "kestrel::CachedAudioSample"; }

private:
    platform::DecodedSoundPtr sound_;
};

// Loads the source of a sample id: a promise of an IAudioSource.
class IAudioLoader {
public:
    virtual ~IAudioLoader() = default;
    virtual PromisePtr load(const std::string& id) = 0;
};

}  // namespace kestrel
