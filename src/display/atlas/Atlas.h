#pragma once
// A loadable resource pairing one texture image with its table of named pieces. The first
// request reads "/bundle/" + reference + ".atlas", stores its pieces, and loads the image
// "/bundle/" + reference; then the listeners hear onAtlasReady and the status becomes Ready.
// A table that cannot be read puts the atlas into fallback mode, in which every piece name
// gives the fallback piece: the whole symbol in the one white texel of "missing_texture".
// Where the registry unloads, the last release drops the texture and the listeners hear
// onAtlasUnready before the status becomes Released.
//
// Each load carries a fresh token; a load that an unload overtook finds its token gone and
// changes nothing.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/Value.h"
#include "display/atlas/AtlasPiece.h"
#include "display/atlas/IAtlasListener.h"
#include "display/resource/LoadableResourceBase.h"
#include "display/resource/ResourceRegistry.h"
#include "vfs/IVirtualFileSystem.h"

namespace kestrel {

class RenderDevice;

class Atlas : public LoadableResourceBase {
public:
    Atlas(RenderDevice& device, IVirtualFileSystem& vfs, const ResourceRegistry& registry,
          std::string reference = {});
    ~Atlas() override;
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    std::string describe() const override { return "atlas:" + reference; }
    // Takes the texture from every piece and disposes of it; the status stays.
    void reset() override;

    // Each listener is held once, by identity and not owned. One added while the atlas is
    // Ready hears onAtlasReady before this returns.
    void listen(IAtlasListener* listener);
    void unlisten(IAtlasListener* listener);
    // The fallback piece in fallback mode, whatever the name; otherwise the named piece or
    // null.
    const AtlasPiece* getPiece(const std::string& pieceID) const;

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    const TextureProviderPtr& texture() const { return texture_; }
    bool fallback() const { return fallback_; }
    bool onceLoaded() const { return onceLoaded_; }
    // The texture of the fallback piece, shared by every atlas on the device.
    const TextureProviderPtr& fallbackTexture() const { return fallbackPiece_.texture; }

    // Set by the bundle reader before the first load.
    std::string reference;

protected:
    void load() override;
    void unload() override;
    std::string className() const override { return "kestrel::Atlas"; }

private:
    struct Token {};
    using TokenPtr = std::shared_ptr<Token>;

    void tableRead(const TokenPtr& token, const Value& read);
    void failed(const TokenPtr& token, const Value& reason);
    // Waits for the texture's load, then tells the listeners if the load is still current.
    void finishAfter(const TokenPtr& token, const PromisePtr& textureLoad);
    void notify(bool ready);

    RenderDevice& device_;
    IVirtualFileSystem& vfs_;
    const ResourceRegistry& registry_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    TextureProviderPtr texture_;
    std::map<std::string, AtlasPiece> pieces_;
    AtlasPiece fallbackPiece_;
    bool fallbackHeld_ = false;
    bool fallback_ = true;
    bool onceLoaded_ = false;
    TokenPtr loadingToken_;
    std::vector<IAtlasListener*> listeners_;
    // Steps at every unlisten, so a notification knows whether a listener may have gone.
    uint32_t unlistens_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

using AtlasPtr = std::shared_ptr<Atlas>;

}  // namespace kestrel
