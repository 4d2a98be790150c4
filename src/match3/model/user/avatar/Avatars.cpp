/*
 * The hub through which avatar ids become pictures. An id is split into a scheme and a reference;
 * the scheme picks a provider, and load sends the request through the file cache or straight to
 * that provider. The two storages, one per size, serve request, while loadBitmap delivers a
 * picture through a promise without them. The constructor also builds the list of selectable
 * built-in ids and shuffles it. Providers have to be registered before anything is loaded, as
 * WithProviders does.
 */
#include "match3/model/user/avatar/Avatars.h"

#include <utility>
#include <vector>

#include "error/Error.h"
#include "log/Logger.h"
#include "match3/model/match/opponent/AvatarSpinnerResources.h"
#include "match3/model/user/avatar/AvatarId.h"
#include "match3/model/user/avatar/AvatarObject.h"
#include "match3/model/user/avatar/AvatarRequest.h"
#include "match3/model/user/avatar/AvatarSize.h"
#include "match3/model/user/avatar/BuiltinAvatarProvider.h"
#include "match3/model/user/avatar/FacebookAvatarProvider.h"
#include "match3/model/user/avatar/FileAvatarCache.h"
#include "match3/model/user/avatar/LinkAvatarProvider.h"
#include "match3/model/user/avatar/UsercontentAvatarProvider.h"
#include "match3/service/HostSession.h"
#include "match3/service/HostTarget.h"
#include "platform/CacheFolder.h"
#include "platform/LocalFiles.h"
#include "platform/Platform.h"
#include "platform/StorageFolder.h"
#include "random/SplitMix32.h"

namespace match3 {

namespace {

constexpr std::string_view BuiltinScheme = "gemvale";

// Settles a new promise with the outcome of one load: the picture, or "not available".
class AvatarPromiseLoader : public IAvatarListener {
public:
    AvatarPromiseLoader() : promise_(kestrel::Promise::Create()) {}
    const kestrel::PromisePtr& promise() const { return promise_; }

    void onAvatarImageReady(const kestrel::BitmapValuePtr& image) override {
        promise_->resolve(kestrel::Value(image));
    }
    void onAvatarImageNotAvailable() override { promise_->reject(kestrel::Value("not available")); }
    // The promise is settled by one of the two calls above; completion adds nothing.
    void onAvatarRequestCompleted() override {}

private:
    kestrel::PromisePtr promise_;
};

}  // namespace

// The storages get a reference to a hub still being built; their constructor only keeps it.
Avatars::Avatars(kestrel::platform::IRandomSource& random, kestrel::RenderDevice& device)
    : cache_(CacheForHost()),
      smalls_(device, *this, AvatarSize::Small, SmallCount),
      normals_(device, *this, AvatarSize::Normal, NormalCount) {
    std::string_view names = Selectable;
    while (!names.empty()) {
        // Names are parted by single blanks: "a b" gives gemvale:a and gemvale:b. The last name
        // finds no blank, so substr takes the rest and the view becomes empty, ending the loop.
        const size_t blank = names.find(' ');
        selectables_.push_back(std::string(BuiltinScheme) + ":" +
                               std::string(names.substr(0, blank)));
        names = blank == std::string_view::npos ? std::string_view() : names.substr(blank + 1);
    }
    // The draws come from a mixer seeded by the platform's random bytes, not from its uniform
    // numbers, so that the sequence other parts draw from (scene effects, their golden frames)
    // is not moved by a new hub.
    const std::vector<uint8_t> bytes = random.secureBytes(4);
    uint32_t seed = 0;
    // Lowest byte first: 1, 2, 3, 4 give 0x04030201, and missing bytes leave their bits 0.
    for (size_t k = 0; k < bytes.size() && k < 4; ++k)
        seed |= static_cast<uint32_t>(bytes[k]) << (8 * k);
    kestrel::SplitMix32 mixer(static_cast<int32_t>(seed));
    // Each position swaps with one after it, so every id leaves its place (one cycle).
    const size_t n = selectables_.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        // The unsigned cast puts r in [0, 1), so j stays within i + 1 to n − 1: with n = 4, i = 1
        // and r = 0.5, j is 2 + 1 = 3.
        const double r = static_cast<uint32_t>(mixer.next()) / 4294967296.0;
        const auto j = i + 1 + static_cast<size_t>(r * static_cast<double>(n - i - 1));
        std::swap(selectables_[i], selectables_[j]);
    }
}

std::unique_ptr<Avatars> Avatars::WithProviders(
    kestrel::platform::IRandomSource& random, kestrel::RenderDevice& device,
    std::function<kestrel::IVirtualFileSystem*()> fileSystem) {
    auto avatars = std::make_unique<Avatars>(random, device);
    // The built-in provider must be among these, as getProvider falls back on it for unknown
    // schemes.
    avatars->registerProvider(std::string(BuiltinScheme),
                              std::make_unique<BuiltinAvatarProvider>(std::move(fileSystem)));
    avatars->registerProvider("user", std::make_unique<UsercontentAvatarProvider>());
    avatars->registerProvider("fb", std::make_unique<FacebookAvatarProvider>());
    avatars->registerProvider("yandex", std::make_unique<LinkAvatarProvider>());
    for (const char* scheme : {"vk", "ok", "my", "y8"})
        avatars->registerProvider(scheme, std::make_unique<LinkAvatarProvider>(false));
    avatars->registerProvider("google", std::make_unique<LinkAvatarProvider>(true));
    avatars->registerProvider("gamepush", std::make_unique<LinkAvatarProvider>(false));
    return avatars;
}

std::unique_ptr<IAvatarCache> Avatars::CacheForHost() {
    // Read once, while the hub is constructed, so the session's target must be set by then. Hosts
    // other than the three named get no cache, and load goes straight to the provider.
    const HostTarget* target = HostSession::Instance().target;
    std::string folder;
    if (target == &HostTarget::DesktopApp)
        folder = kestrel::platform::StorageFolder::path().string();
    else if (target == &HostTarget::AndroidApp || target == &HostTarget::IOSApp)
        folder = kestrel::platform::CacheFolder::path().string();
    else
        return nullptr;
    return std::make_unique<FileAvatarCache>(
        kestrel::platform::LocalFiles::Join(folder, FileAvatarCache::FolderName));
}

void Avatars::registerProvider(const std::string& scheme,
                               std::unique_ptr<IAvatarProvider> provider) {
    // A second registration of a scheme destroys the earlier provider, so no reference from
    // getProvider may be kept across it.
    providers_[scheme] = std::move(provider);
}

IAvatarProvider& Avatars::getProvider(std::string_view scheme) {
    auto found = providers_.find(scheme);
    if (found != providers_.end())
        return *found->second;
    kestrel::Log.warning("avatar", "No provider for scheme $(scheme)",
                         kestrel::Value(kestrel::Record{{"scheme", std::string(scheme)}}));
    found = providers_.find(BuiltinScheme);
    if (found == providers_.end())
        throw kestrel::Error("no avatar provider for scheme '" + std::string(scheme) +
                             "' and no built-in provider");
    return *found->second;
}

AvatarRequest* Avatars::request(std::string_view id, const AvatarSize& size) {
    return AvatarRequest::Make(storage(size), id);
}

kestrel::DisplayRef<AvatarObject> Avatars::createObject(std::string_view id,
                                                        const AvatarSize& size) {
    return kestrel::DisplayObject::Make<AvatarObject>(*this, size, id);
}

AvatarStorage& Avatars::storage(const AvatarSize& size) {
    // Compared by address, which suffices because an AvatarSize can't be copied.
    if (&size == &AvatarSize::Normal)
        return normals_;
    if (&size == &AvatarSize::Small)
        return smalls_;
    throw kestrel::Error("invalid avatar size");
}

AvatarProviderRequestPtr Avatars::load(std::shared_ptr<IAvatarListener> listener,
                                       const AvatarSize& size, std::string_view scheme,
                                       std::string_view reference) {
    // With an unknown scheme the provider is the built-in one, yet scheme and reference are passed
    // on as they came.
    IAvatarProvider& provider = getProvider(scheme);
    if (cache_ && provider.shouldCache())
        return cache_->request(std::move(listener), size, scheme, reference, provider);
    return provider.request(std::move(listener), size, scheme, reference);
}

kestrel::PromisePtr Avatars::loadBitmap(std::string_view id) {
    const AvatarId parts = AvatarId::Split(id);
    auto loader = std::make_shared<AvatarPromiseLoader>();
    // Taken before the loader is moved into load, which leaves the pointer here null.
    kestrel::PromisePtr promise = loader->promise();
    load(std::move(loader), AvatarSize::Normal, parts.scheme, parts.reference);
    return promise;
}

bool Avatars::isSameSource(std::string_view id1, std::string_view id2) {
    const AvatarId a = AvatarId::Split(id1);
    const AvatarId b = AvatarId::Split(id2);
    // Two unknown schemes that differ count as different sources, though both would fall back on
    // the built-in provider.
    if (a.scheme != b.scheme)
        return false;
    return getProvider(a.scheme).isSameSource(a.reference, b.reference);
}

bool Avatars::isBuiltin(std::string_view id) {
    // Goes by the scheme's text alone, so an unknown scheme is not built-in even though that
    // provider serves it.
    return AvatarId::Split(id).scheme == BuiltinScheme;
}

bool Avatars::doesNeedLink(std::string_view id) {
    return getProvider(AvatarId::Split(id).scheme).needUsercontentLink();
}

const std::shared_ptr<AvatarSpinnerResources>& Avatars::spinnerResources(
    kestrel::RenderDevice& device) {
    // Made on the first call, for the device given then; later calls return the same object
    // whatever device they pass.
    if (!spinnerResources_)
        spinnerResources_ = std::make_shared<AvatarSpinnerResources>(device);
    return spinnerResources_;
}

}  // namespace match3
