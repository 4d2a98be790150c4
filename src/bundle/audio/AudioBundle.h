#pragma once
// The samples and items of one audio bundle file ("/bundle/<reference>.mp3.audio"), and the
// handling of its loads: each load of the file's bytes decodes every item afresh, replaces
// the items of the same ids (the others stay) and then tells the bound samples in binding
// order. A load that an unload or a reset has overtaken is dropped: its samples are not told,
// and its decode steps still pending touch nothing. Counting load requests and the resource
// status belong to the loadable resource that drives these calls.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bundle/audio/AudioBundleItem.h"
#include "bundle/audio/AudioBundleLoad.h"
#include "promise/IPromise.h"
#include "utils/ByteArray.h"
#include "vfs/IVirtualFileSystem.h"

namespace kestrel {

class AudioSample;

class AudioBundle : public std::enable_shared_from_this<AudioBundle> {
public:
    explicit AudioBundle(std::string reference) : reference_(std::move(reference)) {}

    // The file of a reference: "/bundle/", the reference and ".mp3.audio".
    static std::string PathOf(const std::string& reference);

    const std::string& reference() const { return reference_; }
    void listen(std::shared_ptr<AudioSample> sample) { samples_.push_back(std::move(sample)); }
    // The item of the id from the latest load that had it, or null.
    const AudioBundleItem* getItem(const std::string& id) const;

    // Unless a load was started since the last unload: reads the bundle's file through the
    // file system and decodes it (a read that fails goes to failLoad). Null when a load was
    // already started; otherwise settles as decode does, or with true after failLoad.
    PromisePtr startLoad(IVirtualFileSystem& vfs);
    // Decodes the file's bytes as the current load. The promise settles with true once the
    // samples have been told; with false, telling no one, when an unload, a reset or a later
    // load overtook it first.
    PromisePtr decode(std::shared_ptr<const ByteArray> bytes);
    // The current load could not read the file: one warning, sender "audio_bundle"; the
    // samples are told, and find only the items of an earlier load.
    void failLoad(const Value& reason);
    // Under a policy that unloads: drops the load in progress (a read still on its way
    // included), clears the started mark and takes the samples' sounds; true. Otherwise
    // nothing happens and the samples keep their sounds; false.
    bool unload(bool policyUnloads);
    // On reload: forgets the items and the load in progress; the bundle is not used again.
    void reset();

    bool loading() const { return current_ != nullptr; }

private:
    void tellLoaded();
    void dropLoad();

    std::string reference_;
    std::vector<std::shared_ptr<AudioSample>> samples_;
    std::map<std::string, std::shared_ptr<AudioBundleItem>, std::less<>> items_;
    std::shared_ptr<AudioBundleLoad> current_;
    bool started_ = false;
    // Grows at every start, unload and reset: a read that arrives under another is dropped.
    uint64_t readToken_ = 0;
};

}  // namespace kestrel
