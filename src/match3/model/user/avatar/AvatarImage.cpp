/*
 * Takes a pooled avatar entry through its load to a texture and back to the pool. Make fills the
 * entry and starts the load through a relay, whose reports set the texture or, when there is no
 * picture, a proxy for the default avatar. Since objects are reused, dispose must clear whatever
 * Make does not set, and the entry must not be touched afterwards.
 */
#include "match3/model/user/avatar/AvatarImage.h"

#include "error/KestrelError.h"
#include "match3/model/user/avatar/AvatarId.h"
#include "match3/model/user/avatar/AvatarListener.h"
#include "match3/model/user/avatar/AvatarRequest.h"
#include "match3/model/user/avatar/AvatarSize.h"
#include "match3/model/user/avatar/AvatarStorage.h"
#include "match3/model/user/avatar/AvatarTexture.h"
#include "match3/model/user/avatar/Avatars.h"
#include "utils/FreeList.h"

namespace match3 {

void AvatarImage::CheckId(std::string_view id) {
    if (!AvatarId::IsWellFormed(id)) {
        throw kestrel::KestrelError(
            "invalid_ava_id", "Invalid avatar id $(id)",
            std::make_shared<kestrel::Record>(kestrel::Record{{"id", std::string(id)}}));
    }
}

AvatarImage* AvatarImage::Make(AvatarStorage& owner, Avatars& avatars, std::string_view id,
                               const AvatarSize& size) {
    CheckId(id);
    AvatarImage* image = kestrel::FreeList<AvatarImage>::Shared().Take();
    image->id_.assign(id);
    image->size_ = &size;
    image->avatars_ = &avatars;
    image->owner_ = &owner;
    image->notAvailable_ = false;
    // Split the entry's own copy, so the views do not depend on the caller's text.
    const AvatarId parts = AvatarId::Split(image->id_);
    // The relay must be in place before the load starts: a load completing within the call resets
    // it, and that is how the check below knows.
    image->relay_ = AvatarListener::Make(image);
    std::shared_ptr<AvatarListener> relay = image->relay_;
    AvatarProviderRequestPtr request;
    try {
        request = avatars.load(std::move(relay), size, parts.scheme, parts.reference);
    } catch (...) {
        image->dispose();
        throw;
    }
    // A load that completed within the call has nothing left to cancel.
    if (image->relay_)
        image->providerRequest_ = std::move(request);
    return image;
}

int32_t AvatarImage::getTexture() {
    if (texture_)
        return texture_->textureId();
    // The default avatar's own entry may lack a picture too; comparing the ids stops it from
    // asking itself without end.
    if (proxy_ && proxy_->id() != id_) {
        AvatarImage* fallback = proxy_->query();
        return fallback ? fallback->getTexture() : 0;
    }
    return 0;
}

int32_t AvatarImage::getSize() const {
    return size_->pixels;
}

// A repeated picture replaces the earlier one, whose texture goes back to the storage first.
void AvatarImage::onAvatarImageReady(const kestrel::BitmapValuePtr& bitmap) {
    if (texture_)
        owner_->releaseTexture(std::move(texture_));
    notAvailable_ = false;
    texture_ = owner_->createTextureFromImage(bitmap->bitmap);
}

// The proxy is made once and kept until dispose, even if a picture arrives later; getTexture
// prefers the own texture.
void AvatarImage::onAvatarImageNotAvailable() {
    if (!proxy_)
        proxy_ = AvatarRequest::Make(*owner_, Avatars::Default);
    notAvailable_ = true;
}

void AvatarImage::onAvatarRequestCompleted() {
    relay_.reset();
    providerRequest_.reset();
}

void AvatarImage::dispose() {
    if (relay_) {
        // Whatever the running load reports from now on, its cancellation included, is dropped.
        relay_->onTargetStopsListening(this);
        relay_.reset();
    }
    if (providerRequest_) {
        // The member is emptied before cancel runs, so a call back into this entry finds no
        // request to cancel twice.
        AvatarProviderRequestPtr request = std::move(providerRequest_);
        request->cancel();
    }
    // The texture has to go back while owner_ is still set.
    if (texture_)
        owner_->releaseTexture(std::move(texture_));
    prev = nullptr;
    next = nullptr;
    id_.clear();
    owner_ = nullptr;
    avatars_ = nullptr;
    size_ = nullptr;
    if (proxy_) {
        proxy_->dispose();
        proxy_ = nullptr;
    }
    notAvailable_ = false;
    kestrel::FreeList<AvatarImage>::Shared().Give(this);
}

}  // namespace match3
