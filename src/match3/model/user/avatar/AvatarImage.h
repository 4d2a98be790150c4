#pragma once
// A storage entry: one avatar id at the storage's size. It loads its picture through the
// registry, holds the cut picture's texture, and when the source has no picture draws the
// default avatar's entry instead. Entries come from a class free list; only their storage
// makes (Make), links (prev, next) and drops (dispose) them.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "match3/model/user/avatar/IAvatarProvider.h"
#include "match3/model/user/avatar/IAvatarTargetListener.h"

namespace match3 {

class AvatarListener;
class AvatarRequest;
class AvatarSize;
class AvatarStorage;
class AvatarTexture;
class Avatars;

class AvatarImage final : public IAvatarTargetListener {
public:
    // Takes an entry from the free list and starts its load. Raises "invalid_ava_id" ("Invalid
    // avatar id $(id)") before taking anything when the id has no ':' after its first character.
    static AvatarImage* Make(AvatarStorage& owner, Avatars& avatars, std::string_view id,
                             const AvatarSize& size);
    static void CheckId(std::string_view id);

    // The texture to draw: its own, else the default avatar's (through its proxy), else 0.
    int32_t getTexture();
    // The nominal pixels of the requested size.
    int32_t getSize() const;
    bool isReady() const { return texture_ != nullptr; }
    bool isError() const { return notAvailable_; }
    const std::string& id() const { return id_; }
    void dispose();

    void onAvatarImageReady(const kestrel::BitmapValuePtr& bitmap) override;
    void onAvatarImageNotAvailable() override;
    void onAvatarRequestCompleted() override;

    // The storage's recency list; only the storage sets them.
    AvatarImage* prev = nullptr;
    AvatarImage* next = nullptr;

private:
    std::string id_;
    const AvatarSize* size_ = nullptr;
    std::unique_ptr<AvatarTexture> texture_;
    Avatars* avatars_ = nullptr;
    AvatarProviderRequestPtr providerRequest_;
    AvatarStorage* owner_ = nullptr;
    AvatarRequest* proxy_ = nullptr;
    bool notAvailable_ = false;
    std::shared_ptr<AvatarListener> relay_;
};

}  // namespace match3
