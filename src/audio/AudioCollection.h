#pragma once
// The playable samples of one run, by id: loaded on request through the loader, or
// registered directly (the sounds of resource bundles). Each id has a load record whose
// reference count matters only to a reload: the samples whose counts are not 0 are loaded
// again after it. A sample that fails to load is never reported to its players, only logged;
// its record keeps the failed load, so the id is not asked for again until the records are
// cleared.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "audio/AudioPlayback.h"
#include "audio/IAudioSource.h"

namespace kestrel {

struct SampleLoadInfo {
    std::string id;
    int32_t refs = 0;
    PromisePtr promise;
};

class AudioCollection {
public:
    explicit AudioCollection(std::shared_ptr<IAudioLoader> loader);
    AudioCollection(const AudioCollection&) = delete;
    AudioCollection& operator=(const AudioCollection&) = delete;

    void setLoader(std::shared_ptr<IAudioLoader> loader) { loader_ = std::move(loader); }
    const std::shared_ptr<IAudioLoader>& loader() const { return loader_; }

    // Adds a reference and starts the load unless one was started. The loader's path error
    // leaves the record without a load, so a later request tries again.
    void load_sample(const std::string& id);
    // Takes a reference away; the sample stays playable.
    void unload_sample(const std::string& id);
    // Stores the source under the id, replacing any earlier one.
    void register_sample(const std::string& id, AudioSourcePtr source);
    AudioSourcePtr findSample(const std::string& id) const;
    // A playing playback of the sample, or null after starting its load (no reference added),
    // so the first request of an unloaded sound is silent.
    std::shared_ptr<AudioPlayback> playSample(const std::string& id, double volume = 1,
                                              double panning = 0);
    // Forgets every sample and load record; loads still running complete unseen.
    void reset();
    // Sets the records aside and forgets everything; reload_end loads again the ids whose
    // counts were not 0 and gives them their counts back.
    void reload_begin();
    void reload_end();

    const SampleLoadInfo* loadInfo(const std::string& id) const;
    size_t sampleCount() const { return samples_.size(); }

private:
    using Records = std::map<std::string, std::shared_ptr<SampleLoadInfo>>;
    std::shared_ptr<SampleLoadInfo> record(const std::string& id);
    void request(const std::shared_ptr<SampleLoadInfo>& info);

    std::shared_ptr<IAudioLoader> loader_;
    std::map<std::string, AudioSourcePtr> samples_;
    Records sample_loaders_;
    std::unique_ptr<Records> reload_loaders_;
    // Expires with the collection, so a late load result finds nothing to register with.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kestrel
