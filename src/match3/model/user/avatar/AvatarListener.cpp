/*
 * Passes a provider's picture callbacks on to whichever target is still attached, using relays
 * that are reused. Make hands a relay out with its request marked as in progress, and the
 * completion call ends that use and pools it again. A completion that comes when no request is in
 * progress is ignored.
 */
#include "match3/model/user/avatar/AvatarListener.h"

#include <vector>

#include "match3/model/user/avatar/IAvatarTargetListener.h"

namespace match3 {

namespace {

std::vector<std::shared_ptr<AvatarListener>>& Pool() {
    static std::vector<std::shared_ptr<AvatarListener>> pool;
    return pool;
}

}  // namespace

std::shared_ptr<AvatarListener> AvatarListener::Make(IAvatarTargetListener* target) {
    std::shared_ptr<AvatarListener> relay;
    auto& pool = Pool();
    if (pool.empty()) {
        relay = std::make_shared<AvatarListener>();
    } else {
        relay = std::move(pool.back());
        pool.pop_back();
    }
    relay->target_ = target;
    relay->requestInProgress_ = true;
    // A new relay goes from 0 to 1 here, its completion makes it 2, and the next take makes it 3.
    ++relay->generation_;
    return relay;
}

size_t AvatarListener::IdleCount() {
    return Pool().size();
}

void AvatarListener::onAvatarImageReady(const kestrel::BitmapValuePtr& image) {
    if (target_)
        target_->onAvatarImageReady(image);
}

void AvatarListener::onAvatarImageNotAvailable() {
    if (target_)
        target_->onAvatarImageNotAvailable();
}

void AvatarListener::onAvatarRequestCompleted() {
    if (!requestInProgress_)
        return;
    // Kept alive here: the target may drop the last other reference while it hears this.
    std::shared_ptr<AvatarListener> self = shared_from_this();
    if (target_)
        target_->onAvatarRequestCompleted();
    target_ = nullptr;
    requestInProgress_ = false;
    ++generation_;
    // Pooled last, so a Make called from the target's completion callback can't pick this relay
    // while its fields are still being cleared.
    Pool().push_back(std::move(self));
}

void AvatarListener::onTargetStopsListening(const IAvatarTargetListener* target) {
    if (target_ == target)
        target_ = nullptr;
}

}  // namespace match3
