#pragma once
// One load of an audio bundle file's bytes: reads the item table, decodes every item in its
// own green-thread step and finishes once every item has. A failing item logs a warning with
// sender "audiobundle" and leaves the others alone; a table that does not read logs one
// warning with sender "audio_bundle" and gives no items. Either way the load finishes: its
// promise resolves with true when the table read and false when it did not.
//
// Cancelling (the bundle was reset, or an unload overtook the load) drops the items: decode
// steps still pending end without touching them, and nothing is logged for them.

#include <memory>
#include <string>
#include <vector>

#include "bundle/audio/AudioBundleItem.h"
#include "promise/IPromise.h"
#include "utils/ByteArray.h"

namespace kestrel {

class AudioBundleLoad {
public:
    // Starts the load of the bundle named by `reference` from the file's bytes.
    static std::shared_ptr<AudioBundleLoad> Start(std::string reference,
                                                  std::shared_ptr<const ByteArray> bytes);

    // Settles once every item has finished decoding (or at once when the table did not read).
    const PromisePtr& finished() const { return finished_; }
    // The items in file order; empty once cancelled.
    const std::vector<std::shared_ptr<AudioBundleItem>>& items() const { return items_; }
    void cancel();
    bool cancelled() const { return cancelled_; }

    // The warning of a bundle that did not load, sender "audio_bundle".
    static void LogFailure(const std::string& reference, const Value& reason);

    explicit AudioBundleLoad(std::string reference) : reference_(std::move(reference)) {}

private:
    std::string reference_;
    std::vector<std::shared_ptr<AudioBundleItem>> items_;
    PromisePtr finished_;
    bool cancelled_ = false;
};

}  // namespace kestrel
