#pragma once
// The view of a cell's subchip: the game's board symbol of its kind at the board-to-canvas
// scale. Only the energy cube has one; any other kind gets no inner view.

#include <string>

#include "match3/editor/canvas/objects/CanvasObject.h"

namespace match3 {

class SubchipTemplate;
class SubchipType;

class CanvasSubchip final : public CanvasObject {
public:
    static kestrel::DisplayRef<CanvasSubchip> Make(CanvasField& field, SubchipTemplate& subchip);
    // The symbol the kind shows; empty for a kind without one.
    static std::string SymbolName(const SubchipType& type);
    static size_t CachedCount();

    const CanvasLayer& layer() const override;
    void deinitialize() override;
    void dispose() override;

    SubchipTemplate* subchip = nullptr;
    kestrel::DisplayObjectRef view;

private:
    friend class CanvasObject::Pool<CanvasSubchip>;
    CanvasSubchip() = default;
    static Pool<CanvasSubchip>& Cache();
};

}  // namespace match3
