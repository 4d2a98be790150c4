/*
 * Ties one choice to the disc that shows it. linkTo gives the disc the avatar id, moves the icon
 * onto it and, on the first link, starts the bitmap load; the listener callbacks then store the
 * image and drop the request. setIcon goes through linkTo as well, so an icon set while a disc is
 * linked appears at once. dispose ends it all: later links and images are ignored.
 */
#include "match3/model/user/avatar/AvatarSelectorSlot.h"

#include "match3/model/user/avatar/AvatarId.h"
#include "match3/model/user/avatar/AvatarObject.h"
#include "match3/model/user/avatar/AvatarSize.h"
#include "match3/model/user/avatar/Avatars.h"

namespace match3 {

AvatarSelectorSlot::AvatarSelectorSlot(Avatars& avatars, std::string_view id,
                                       std::string_view avatar, bool needsBitmap)
    : avatars_(avatars), id_(id), avatar_(avatar), needsBitmap_(needsBitmap) {}

void AvatarSelectorSlot::setIcon(kestrel::DisplayObjectRef icon) {
    if (icon_ && disc_)
        icon_->removeFromParent();
    icon_ = std::move(icon);
    if (icon_ && disc_)
        linkTo(disc_.get());
}

void AvatarSelectorSlot::linkTo(AvatarObject* disc) {
    if (disposed_)
        return;
    if (disc_ && icon_)
        icon_->removeFromParent();
    disc_ = disc;
    if (!disc)
        return;
    disc->setId(avatar_);
    if (icon_ && !icon_->disposed() && !disc->disposed()) {
        disc->appendChild(icon_.get());
        icon_->transform().setPosition(IconOffset, IconOffset);
        icon_->transform().setUniformScale(IconScale);
    }
    if (needsBitmap_ && !bitmap_ && !loadStarted_) {
        // Set before load and never cleared, so a relink, even after a load that brought no image,
        // starts no second one.
        loadStarted_ = true;
        const AvatarId parts = AvatarId::Split(avatar_);
        AvatarProviderRequestPtr request =
            avatars_.load(shared_from_this(), AvatarSize::Normal, parts.scheme, parts.reference);
        // A load that completed within the call has nothing left to cancel.
        if (!loadCompleted_)
            request_ = std::move(request);
    }
}

void AvatarSelectorSlot::dispose() {
    if (disposed_)
        return;
    disposed_ = true;
    if (icon_) {
        if (!icon_->disposed())
            icon_->dispose();
        icon_.reset();
    }
    disc_.reset();
    // Moved out first, so that request_ is already empty if cancelling calls
    // onAvatarRequestCompleted, and the request outlives its own cancel.
    if (AvatarProviderRequestPtr request = std::move(request_))
        request->cancel();
}

void AvatarSelectorSlot::onAvatarImageReady(const kestrel::BitmapValuePtr& image) {
    if (!disposed_)
        bitmap_ = image;
}

void AvatarSelectorSlot::onAvatarRequestCompleted() {
    loadCompleted_ = true;
    request_.reset();
}

}  // namespace match3
