/*
 * Connects a sample to its audio bundle and refreshes its sound, by id, at each load notice.
 */
#include "bundle/audio/AudioSample.h"

#include "bundle/audio/AudioBundle.h"

namespace kestrel {

void AudioSample::bind(const std::shared_ptr<AudioBundle>& bundle) {
    bundle_ = bundle;
    // The sample must already be owned by a shared_ptr, or shared_from_this throws.
    bundle->listen(shared_from_this());
}

void AudioSample::onBundleLoaded(const AudioBundle& bundle) {
    if (const AudioBundleItem* item = bundle.getItem(id_))
        sound_ = item->sound();
}

}  // namespace kestrel
