#pragma once
// A sprite symbol: one quad of an atlas piece. When the atlas becomes ready the template
// places the quad inside the symbol's rectangle by the piece's slice fractions and takes the
// piece's texture coordinates and texture; when the atlas is released it drops the texture
// and draws nothing until the next ready.

#include <memory>
#include <string>

#include "display/atlas/DisplayTemplate.h"
#include "display/atlas/IAtlasListener.h"

namespace kestrel {

class Render2D;
class SpritePanel;
class SpriteSlice;

class SpriteTemplate final : public DisplayTemplate,
                             public IAtlasListener,
                             public std::enable_shared_from_this<SpriteTemplate> {
public:
    // Listens to the atlas from now on (hearing onAtlasReady at once when it is ready).
    // Raises for a null atlas.
    SpriteTemplate(const SymbolRect& rect, const SymbolRect& bounds, AtlasPtr atlas,
                   std::string pieceID);
    ~SpriteTemplate() override;
    SpriteTemplate(const SpriteTemplate&) = delete;
    SpriteTemplate& operator=(const SpriteTemplate&) = delete;

    // One quad in the caller's current transform; nothing while the texture has no device id.
    void render(Render2D& render) const;
    // A SpriteInstance.
    DisplayObjectRef createInstance() const override;
    // A SpriteSlice and a SpritePanel of this sprite.
    DisplayRef<SpriteSlice> createSlice() const;
    DisplayRef<SpritePanel> createPanel() const;
    void findAtlases(std::vector<AtlasPtr>& out) const override;

    void onAtlasReady(Atlas& atlas) override;
    void onAtlasUnready(Atlas& atlas) override;

    // Read from the bundle.
    const double left, top, right, bottom;
    const double boundsLeft, boundsTop, boundsRight, boundsBottom;
    const AtlasPtr atlas;
    const std::string pieceID;
    // Derived when the atlas is ready: the quad, its texture coordinates and the texture.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double u1 = 0, v1 = 0, u2 = 0, v2 = 0;
    TextureProviderPtr texture;
};

using SpriteTemplatePtr = std::shared_ptr<const SpriteTemplate>;

}  // namespace kestrel
