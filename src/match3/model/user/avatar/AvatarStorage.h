#pragma once
// The entries of one avatar size, least recently used first out, with a pool of GPU textures
// of that size's side. The capacity is the configured count raised to the most load-queries
// any one frame has made, so every id drawn in a frame stays resident in the frames after it.
// Losing or acquiring the GPU context empties the storage; destroying it (with its hub) also
// destroys its textures and unregisters it from the device and the frame queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "async/Async.h"
#include "render/Bitmap.h"
#include "render/IRenderResource.h"

namespace kestrel {
class RenderDevice;
}

namespace match3 {

class AvatarImage;
class AvatarSize;
class AvatarTexture;
class Avatars;

class AvatarStorage final : public kestrel::IRenderResource {
public:
    // Registers with the device.
    AvatarStorage(kestrel::RenderDevice& device, Avatars& avatars, const AvatarSize& size,
                  int32_t maxCount);
    AvatarStorage(const AvatarStorage&) = delete;
    AvatarStorage& operator=(const AvatarStorage&) = delete;
    ~AvatarStorage() override;

    // With load false the id's entry or null, nothing else. With load true the entry, made
    // when missing (evicting the least recent one when full), now the most recent; every such
    // call counts towards the frame's peak.
    AvatarImage* query(std::string_view id, bool load);

    // A texture, from the pool when one is free, holding the picture cut at this size.
    std::unique_ptr<AvatarTexture> createTextureFromImage(const kestrel::Bitmap& picture);
    // Back to the pool; the GPU texture stays.
    void releaseTexture(std::unique_ptr<AvatarTexture> texture);

    kestrel::PromisePtr on_context_acquired(kestrel::RenderDevice& device) override;
    void on_context_lost(kestrel::RenderDevice& device) override;

    const AvatarSize& size() const { return size_; }
    int32_t count() const { return count_; }
    int32_t maxPerFrame() const { return maxPerFrame_; }
    size_t freeTextureCount() const { return textures_.size(); }
    // The entries, most recent first (for checks of the order).
    const AvatarImage* first() const { return first_; }

private:
    void unlink(AvatarImage* image);
    void linkAtHead(AvatarImage* image);
    void discard(AvatarImage* image);
    void empty();
    void onFrameBoundary();

    const AvatarSize& size_;
    int32_t maxCount_;
    AvatarImage* first_ = nullptr;
    AvatarImage* last_ = nullptr;
    int32_t count_ = 0;
    // Hashed, and looked up by a view of the id: a view's query each frame copies nothing and
    // compares one text.
    struct IdHash {
        using is_transparent = void;
        size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
    };
    std::unordered_map<std::string, AvatarImage*, IdHash, std::equal_to<>> avatarMap_;
    int32_t perFrame_ = 0;
    int32_t maxPerFrame_ = 0;
    std::vector<std::unique_ptr<AvatarTexture>> textures_;
    Avatars& avatars_;
    kestrel::RenderDevice& device_;
    kestrel::OnceFn frameBoundary_;
};

}  // namespace match3
