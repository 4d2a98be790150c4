/*
 * Keeps a map for lookup by id and a doubly linked list for the order of use, both over the same
 * entries, with count_ as their number. query with load finds or makes an entry and puts it at the
 * head; when full, the tail goes through discard. Textures travel between entries and the pool by
 * createTextureFromImage and releaseTexture. The first load query of a frame queues
 * onFrameBoundary, which raises the peak to that frame's count if it was higher.
 */
#include "match3/model/user/avatar/AvatarStorage.h"

#include <algorithm>

#include "match3/model/user/avatar/AvatarImage.h"
#include "match3/model/user/avatar/AvatarSize.h"
#include "match3/model/user/avatar/AvatarTexture.h"
#include "match3/model/user/avatar/Avatars.h"
#include "render/RenderDevice.h"

namespace match3 {

AvatarStorage::AvatarStorage(kestrel::RenderDevice& device, Avatars& avatars,
                             const AvatarSize& size, int32_t maxCount)
    : size_(size),
      maxCount_(maxCount),
      avatars_(avatars),
      device_(device),
      frameBoundary_(kestrel::Async::MakeOnce([this] { onFrameBoundary(); })) {
    device_.add_resource(this);
}

AvatarStorage::~AvatarStorage() {
    // A count above 0 means the frame callback is still queued, and it captures this object.
    if (perFrame_ > 0)
        kestrel::Async::Instance().unregister_once(frameBoundary_);
    empty();
    device_.remove_resource(this);
}

AvatarImage* AvatarStorage::query(std::string_view id, bool load) {
    auto found = avatarMap_.find(id);
    if (!load)
        return found == avatarMap_.end() ? nullptr : found->second;
    if (++perFrame_ == 1)
        kestrel::Async::Instance().register_once(frameBoundary_);
    if (found != avatarMap_.end()) {
        AvatarImage* image = found->second;
        if (image != first_) {
            unlink(image);
            linkAtHead(image);
        }
        return image;
    }
    // Refused before anything is evicted.
    AvatarImage::CheckId(id);
    // A copy first: the id may belong to the very entry evicted now (an entry drawing the
    // default avatar through its own handle).
    std::string key(id);
    // The present frame counts only from its boundary on: with maxCount_ 20 and a first frame of
    // 30 load queries, the limit is 20 during that frame and 30 after it.
    if (count_ >= std::max(maxCount_, maxPerFrame_) && last_)
        discard(last_);
    AvatarImage* image = AvatarImage::Make(*this, avatars_, key, size_);
    avatarMap_.emplace(std::move(key), image);
    ++count_;
    linkAtHead(image);
    return image;
}

std::unique_ptr<AvatarTexture> AvatarStorage::createTextureFromImage(
    const kestrel::Bitmap& picture) {
    std::unique_ptr<AvatarTexture> texture;
    // Cut before a texture is taken, so a picture that slice refuses costs the pool nothing.
    kestrel::Bitmap cut = avatars_.slicer().slice(picture, size_.pixels);
    if (textures_.empty()) {
        texture = std::make_unique<AvatarTexture>(device_, cut.width);
    } else {
        texture = std::move(textures_.back());
        textures_.pop_back();
    }
    texture->upload(cut);
    return texture;
}

void AvatarStorage::releaseTexture(std::unique_ptr<AvatarTexture> texture) {
    textures_.push_back(std::move(texture));
}

kestrel::PromisePtr AvatarStorage::on_context_acquired(kestrel::RenderDevice&) {
    // Textures made without a context keep id 0 for good, so they are dropped here and made anew
    // on demand.
    empty();
    return nullptr;
}

void AvatarStorage::on_context_lost(kestrel::RenderDevice&) {
    empty();
}

void AvatarStorage::unlink(AvatarImage* image) {
    (image->prev ? image->prev->next : first_) = image->next;
    (image->next ? image->next->prev : last_) = image->prev;
    image->prev = nullptr;
    image->next = nullptr;
}

void AvatarStorage::linkAtHead(AvatarImage* image) {
    image->prev = nullptr;
    image->next = first_;
    (first_ ? first_->prev : last_) = image;
    first_ = image;
}

void AvatarStorage::discard(AvatarImage* image) {
    unlink(image);
    // The key is the entry's own id, so this has to come before dispose.
    avatarMap_.erase(image->id());
    --count_;
    image->dispose();
}

void AvatarStorage::empty() {
    // Entries go first, so that textures they give back to the pool on the way are destroyed as
    // well.
    while (first_)
        discard(first_);
    for (auto& texture : textures_)
        texture->dispose();
    textures_.clear();
}

void AvatarStorage::onFrameBoundary() {
    maxPerFrame_ = std::max(maxPerFrame_, perFrame_);
    perFrame_ = 0;
}

}  // namespace match3
