#pragma once
// A sound a resource bundle declares inside an audio bundle: it hands out the item's decoded
// sound while its audio bundle is loaded, and nothing otherwise.

#include <memory>
#include <string>

#include "audio/IAudioSource.h"
#include "bundle/audio/AudioSampleMode.h"

namespace kestrel {

class AudioBundle;

class AudioSample : public IAudioSource, public std::enable_shared_from_this<AudioSample> {
public:
    AudioSample(std::string id, AudioSampleMode mode) : id_(std::move(id)), mode_(mode) {}

    // Remembers the bundle and joins its listeners.
    void bind(const std::shared_ptr<AudioBundle>& bundle);
    // The item of the sample's id, when the bundle has one, gives the sound; otherwise the
    // sound stays as it was.
    void onBundleLoaded(const AudioBundle& bundle);
    void onBundleUnloaded(const AudioBundle&) { sound_.reset(); }

    platform::DecodedSoundPtr getSound() const override { return sound_; }
    std::string className() const override { return "kestrel::AudioSample"; }

    const std::string& id() const { return id_; }
    AudioSampleMode mode() const { return mode_; }
    std::shared_ptr<AudioBundle> bundle() const { return bundle_.lock(); }

private:
    std::string id_;
    AudioSampleMode mode_;
    // The bundle holds its samples; a sample only refers back.
    std::weak_ptr<AudioBundle> bundle_;
    platform::DecodedSoundPtr sound_;
};

}  // namespace kestrel
