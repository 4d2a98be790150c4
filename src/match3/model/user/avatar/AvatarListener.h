#pragma once
// The relay between a provider and a storage entry, so that an entry can be dropped while its
// fetch still runs: the entry stops listening, the provider keeps calling the relay, and the
// relay forwards nothing more. Relays come from a class-level pool; a relay goes back to it
// when its request completes, never earlier, whether or not its target still listens.
//
// The providers hold their listener by shared pointer until they report completion, so the
// pool holds shared pointers too: a relay is reused only after its provider let go of it. Its
// generation grows on every take and every return (odd while handed out).

#include <cstdint>
#include <memory>

#include "match3/model/user/avatar/IAvatarListener.h"

namespace match3 {

class IAvatarTargetListener;

class AvatarListener final : public IAvatarListener,
                             public std::enable_shared_from_this<AvatarListener> {
public:
    // A relay from the pool (or a new one) forwarding to the target, its request in progress.
    static std::shared_ptr<AvatarListener> Make(IAvatarTargetListener* target);
    // Relays idle in the pool.
    static size_t IdleCount();

    void onAvatarImageReady(const kestrel::BitmapValuePtr& image) override;
    void onAvatarImageNotAvailable() override;
    // Forwards, then clears the target and goes back to the pool.
    void onAvatarRequestCompleted() override;
    // When the target is this relay's, later callbacks reach nobody; the relay stays out of
    // the pool until its request completes.
    void onTargetStopsListening(const IAvatarTargetListener* target);

    bool requestInProgress() const { return requestInProgress_; }
    uint32_t generation() const { return generation_; }

private:
    IAvatarTargetListener* target_ = nullptr;
    bool requestInProgress_ = false;
    uint32_t generation_ = 0;
};

}  // namespace match3
