#pragma once
// The field object of a subchip (an energy cube): it owns its view and holds the reference on
// its cell's node of the energy cube renderer that the factory acquired for it, registered
// there with a tile request while its tile status is on. The reference is given back when the
// object is destroyed. Pooled.
// The subchip's motion and effects come with the subchip object's own work.

#include <cstdint>
#include <string>

#include "match3/game/field/object/FieldObject.h"
#include "match3/game/field/tile/ITileObjectBase.h"
#include "match3/game/field/tile/ITiledObject.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class Subchip;
class SubchipView;
class TileRendererNode;

class SubchipObject final : public FieldObject, public ITiledObject, public ITileObjectBase {
public:
    static SubchipObject* Make(Subchip& subchip, SubchipView& view, TileRendererNode& node);

    Subchip* subchip() const { return subchip_; }
    // Null once the object is destroyed.
    SubchipView* view() const { return view_; }
    TileRendererNode* node() const { return node_; }
    ObjectView* primaryView() const override;

    int32_t getLevel() const override { return 0; }
    bool getTileStatus() const override { return tileStatus_; }
    void setTileStatus(bool flag) override;
    void hideWaveSpawn() override;

    void onAddedToField(GameField& field) override;
    void onRemovedFromField() override;
    void prerender() override;
    // The base, then the view is disposed and the node released with the request.
    void destroy() override;
    void dispose() override;
    std::string className() const override { return "match3::SubchipObject"; }

protected:
    void onOrderTokenChanged(OrderToken* token) override;

private:
    friend class kestrel::FreeList<SubchipObject>;
    SubchipObject() = default;
    ~SubchipObject() override = default;

    Subchip* subchip_ = nullptr;
    SubchipView* view_ = nullptr;
    TileRendererNode* node_ = nullptr;
    bool tileStatus_ = true;
};

}  // namespace match3
