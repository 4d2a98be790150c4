#pragma once
// The registry that turns avatar ids into pictures: one provider per scheme, the shuffled
// list of the selectable built-in ids, and the answers the scripts ask about ids (group, same
// source, built-in, needs a link). One belongs to each game-model hub.
//
// It owns the storages of the two sizes (on the render device it is given; they leave it, their
// textures destroyed, with the registry, so a hub replaced at a reload leaves the device no
// freed storage), the slicer they cut pictures with, and on the apps the file cache the
// providers that cache load through.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "display/tree/DisplayObject.h"
#include "match3/model/user/avatar/AvatarSlicer.h"
#include "match3/model/user/avatar/AvatarStorage.h"
#include "match3/model/user/avatar/IAvatarCache.h"
#include "match3/model/user/avatar/IAvatarProvider.h"
#include "promise/Promise.h"

namespace kestrel {
class IVirtualFileSystem;
class RenderDevice;
namespace platform {
class IRandomSource;
}
}  // namespace kestrel

namespace match3 {

class AvatarObject;
class AvatarSpinnerResources;
class AvatarRequest;

class Avatars {
public:
    // The avatar shown in place of any picture that cannot be had.
    static constexpr const char* Default = "gemvale:default";
    // The selectable built-in pictures, in their order before the shuffle.
    static constexpr const char* Selectable =
        "p1 p2 p3 p4 p5 p6 p7 p8 p9 p10 p11 p12 p13 p14 p15 p16 p17";

    // The storages' capacities before any frame raises them.
    static constexpr int32_t SmallCount = 128;
    static constexpr int32_t NormalCount = 64;

    // Picks the cache by the host target (CacheForHost), makes the two storages on the device,
    // then builds the selectable list and shuffles it, seeded by the random source's bytes.
    Avatars(kestrel::platform::IRandomSource& random, kestrel::RenderDevice& device);
    // A registry with the ten providers bound, in this order: "gemvale" (built-in pictures
    // from the file system), "user", "fb", then the links "yandex", "vk", "ok", "my", "y8",
    // "google" and "gamepush" (of which "yandex" and "google" need a user-content link).
    static std::unique_ptr<Avatars> WithProviders(
        kestrel::platform::IRandomSource& random, kestrel::RenderDevice& device,
        std::function<kestrel::IVirtualFileSystem*()> fileSystem);
    Avatars(const Avatars&) = delete;
    Avatars& operator=(const Avatars&) = delete;

    // The file cache of the host target: over "avatars_cache" in the storage folder on the
    // desktop app, in the cache folder on Android and iOS; none in a web page (or before the
    // host is known).
    static std::unique_ptr<IAvatarCache> CacheForHost();
    // Replaces the cache (null: every load goes to its provider).
    void setCache(std::unique_ptr<IAvatarCache> cache) { cache_ = std::move(cache); }
    IAvatarCache* cache() const { return cache_.get(); }

    // Binds the scheme to the provider, replacing an earlier binding.
    void registerProvider(const std::string& scheme, std::unique_ptr<IAvatarProvider> provider);
    // The scheme's provider; for a scheme without one, after the "avatar" warning "No provider
    // for scheme $(scheme)", the built-in provider. Raises when not even that is bound.
    IAvatarProvider& getProvider(std::string_view scheme);

    // The selectable built-in ids, the same list on every call.
    const std::vector<std::string>& getSelectableList() const { return selectables_; }

    // A handle for the id on the storage of the size (the id is checked when its entry is
    // made); the caller disposes it.
    AvatarRequest* request(std::string_view id, const AvatarSize& size);
    // The storage of the size.
    AvatarStorage& storage(const AvatarSize& size);
    // A disc showing the id at the size (an empty id: the placeholder); a malformed id raises
    // "invalid_ava_id".
    kestrel::DisplayRef<AvatarObject> createObject(std::string_view id, const AvatarSize& size);

    // Starts a load of the reference through the scheme's provider, through the cache when
    // there is one and the provider asks for caching.
    AvatarProviderRequestPtr load(std::shared_ptr<IAvatarListener> listener, const AvatarSize& size,
                                  std::string_view scheme, std::string_view reference);
    // A promise of the uncut picture (a BitmapValue) at the normal size, rejected with "not
    // available" when there is none. The load cannot be cancelled.
    kestrel::PromisePtr loadBitmap(std::string_view id);

    // Same scheme, and the scheme's provider finds the references of the same source.
    bool isSameSource(std::string_view id1, std::string_view id2);
    // The scheme is "gemvale".
    static bool isBuiltin(std::string_view id);
    // Whether an avatar of the id's scheme needs a link in the user-content service.
    bool doesNeedLink(std::string_view id);

    // Cuts pictures for the storages; its masks are kept for the registry's life.
    AvatarSlicer& slicer() { return slicer_; }
    // The program and vertex layout of the spinner pictures, made on the device (the
    // application's one device) at the first call; each picture shares it.
    const std::shared_ptr<AvatarSpinnerResources>& spinnerResources(kestrel::RenderDevice& device);

private:
    // Declared before the storages: emptying a storage cancels loads in their providers and
    // the cache.
    std::map<std::string, std::unique_ptr<IAvatarProvider>, std::less<>> providers_;
    std::unique_ptr<IAvatarCache> cache_;
    std::vector<std::string> selectables_;
    AvatarSlicer slicer_;
    std::shared_ptr<AvatarSpinnerResources> spinnerResources_;
    AvatarStorage smalls_;
    AvatarStorage normals_;
};

}  // namespace match3
