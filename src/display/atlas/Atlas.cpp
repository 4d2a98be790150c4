/*
 * Loads an atlas's table and image, then tells the listeners. load() starts the read, tableRead()
 * stores the pieces and starts the image load, and finishAfter() ends both the normal path and the
 * one through failed(). The steps run as promise callbacks, so they compare their token with
 * loadingToken_, which unload() clears, and check a weak copy of alive_ before touching the
 * object. getPiece() can be called at any time, and its answer depends on how far this path has
 * come.
 */
#include "display/atlas/Atlas.h"

#include <algorithm>
#include <exception>

#include "display/atlas/AtlasTable.h"
#include "display/texture/BitmapInmemTextureLoader.h"
#include "display/texture/TextureLoaderFactory.h"
#include "log/Logger.h"
#include "vfs/promise/VFSReadFilePromise.h"

namespace kestrel {
namespace {

// The image format of atlas textures (BGRA).
constexpr int32_t kTextureFormat = 1;

// One 1×1 opaque white texture per device, shared by every atlas on it.
TextureProviderPtr SharedFallbackTexture(RenderDevice& device) {
    // Held weakly, so the texture dies with its last owner and the next atlas makes a new one. A
    // texture made for a different device is not reused.
    static std::weak_ptr<TextureProvider> shared;
    static const RenderDevice* owner = nullptr;
    TextureProviderPtr texture = shared.lock();
    if (!texture || owner != &device) {
        Bitmap white{1, 1, {255, 255, 255, 255}};
        texture = std::make_shared<TextureProvider>(
            device, std::make_shared<BitmapInmemTextureLoader>("missing_texture", white));
        shared = texture;
        owner = &device;
    }
    return texture;
}

}  // namespace

Atlas::Atlas(RenderDevice& device, IVirtualFileSystem& vfs, const ResourceRegistry& registry,
             std::string ref)
    : reference(std::move(ref)), device_(device), vfs_(vfs), registry_(registry) {
    fallbackPiece_.texture = SharedFallbackTexture(device);
}

Atlas::~Atlas() {
    reset();
    // Balances the single load() in failed(). It belongs here and not in reset(), since the hold
    // lasts across unloads and reloads.
    if (fallbackHeld_)
        fallbackPiece_.texture->unload();
}

// The pieces keep their names and coordinates, so after this getPiece() can still find one, with a
// null texture.
void Atlas::reset() {
    for (auto& entry : pieces_)
        entry.second.texture = nullptr;
    if (!texture_)
        return;
    texture_->dispose();
    texture_ = nullptr;
}

void Atlas::listen(IAtlasListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
    // This runs even when the listener was already in the list: listening again while Ready
    // repeats the call but adds no second entry.
    if (getStatus() == LoadableResourceStatus::Ready())
        listener->onAtlasReady(*this);
}

void Atlas::unlisten(IAtlasListener* listener) {
    auto found = std::find(listeners_.begin(), listeners_.end(), listener);
    if (found == listeners_.end())
        return;
    listeners_.erase(found);
    ++unlistens_;
}

void Atlas::notify(bool ready) {
    // A listener dropped by an earlier one during this notification is not called.
    const std::vector<IAtlasListener*> copy = listeners_;
    const uint32_t unlistens = unlistens_;
    for (IAtlasListener* listener : copy) {
        // Equal counters mean that nobody has left since the copy was made, which spares a search
        // of the list for every listener.
        if (unlistens != unlistens_ &&
            std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
            continue;
        if (ready)
            listener->onAtlasReady(*this);
        else
            listener->onAtlasUnready(*this);
    }
}

const AtlasPiece* Atlas::getPiece(const std::string& pieceID) const {
    if (fallback_)
        return &fallbackPiece_;
    auto found = pieces_.find(pieceID);
    return found == pieces_.end() ? nullptr : &found->second;
}

void Atlas::load() {
    if (onceLoaded_)
        return;
    // Only unload() clears this, so further calls start no second read, even after a failed load.
    onceLoaded_ = true;
    const TokenPtr token = std::make_shared<Token>();
    loadingToken_ = token;
    std::weak_ptr<int> alive = alive_;
    PromisePtr read;
    try {
        // A throw while starting the read becomes a rejected promise, so both kinds of failure
        // arrive at failed() by the same route.
        read = VFSReadFilePromise::Read(vfs_, Path::FromString("/bundle/" + reference + ".atlas"));
    } catch (const std::exception& e) {
        read = Promise::Reject(std::string(e.what()));
    }
    read->then(
        [this, alive, token](const Value& bytes) {
            if (!alive.expired())
                tableRead(token, bytes);
            return Value();
        },
        [this, alive, token](const Value& reason) {
            if (!alive.expired())
                failed(token, reason);
            return Value();
        });
}

void Atlas::tableRead(const TokenPtr& token, const Value& read) {
    if (token != loadingToken_)
        return;
    try {
        const std::shared_ptr<ByteArray> bytes = read.asBytes();
        // Read() throws before anything is stored, so an unreadable table leaves the size and the
        // pieces as they were.
        AtlasTable table = AtlasTable::Read(*bytes);
        width_ = table.width;
        height_ = table.height;
        // Assigning in table order lets a later piece replace an earlier one of the same name.
        for (auto& [name, piece] : table.pieces)
            pieces_[name] = std::move(piece);
        if (!texture_)
            texture_ = std::make_shared<TextureProvider>(
                device_,
                TextureLoaderFactory::Create(vfs_, Path::FromString("/bundle/" + reference),
                                             kTextureFormat, false));
    } catch (const std::exception& e) {
        failed(token, std::string(e.what()));
        return;
    }
    for (auto& entry : pieces_)
        entry.second.texture = texture_;
    // The flag starts out true, so until this point getPiece() answers with the fallback piece.
    fallback_ = false;
    finishAfter(token, texture_->load());
}

void Atlas::failed(const TokenPtr& token, const Value& reason) {
    Log.warning("atlas", "Failed to load atlas $(name): $(reason)",
                Record{{"name", reference}, {"reason", reason}});
    // A stale load is still logged above, but it must not switch the atlas to fallback mode.
    if (token != loadingToken_)
        return;
    fallback_ = true;
    // The fallback texture is held once for the atlas's life.
    if (fallbackHeld_) {
        // When a reload fails as well, the texture is already held. A resolved promise takes the
        // place of its load, so the listeners are still told through finishAfter().
        finishAfter(token, Promise::Resolve(true));
        return;
    }
    fallbackHeld_ = true;
    finishAfter(token, fallbackPiece_.texture->load());
}

void Atlas::finishAfter(const TokenPtr& token, const PromisePtr& textureLoad) {
    std::weak_ptr<int> alive = alive_;
    // A texture that fails to load leaves the pieces without a device id; the atlas is ready
    // all the same.
    auto finish = [this, alive, token](const Value&) {
        // The order matters: loadingToken_ is read through this, which is valid only while alive
        // has not expired.
        if (alive.expired() || token != loadingToken_)
            return Value();
        notify(true);
        changeStatus(LoadableResourceStatus::Ready());
        return Value();
    };
    textureLoad->then(finish, finish);
}

void Atlas::unload() {
    // When the registry says no, the texture and onceLoaded_ both stay, so the next load() returns
    // at once.
    if (!registry_.shouldUnload())
        return;
    // A pending load holds a non-null token, so its later comparisons with this null fail and it
    // stops.
    loadingToken_ = nullptr;
    onceLoaded_ = false;
    // Comes before the notification, so listeners hearing onAtlasUnready already find the named
    // pieces without a texture.
    reset();
    notify(false);
    changeStatus(LoadableResourceStatus::Released());
}

}  // namespace kestrel
