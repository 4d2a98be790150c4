#pragma once
// The view of a fossil: its picture at the centre of the anchor cell, turned by the fossil's
// rotation, at the scale that fits the game's 114-pixel cells into the canvas's 50.

#include <string>

#include "match3/editor/canvas/objects/CanvasObject.h"

namespace match3 {

class FossilTemplate;

class CanvasFossil final : public CanvasObject {
public:
    // Joins the Fossil layer, placed and with its picture.
    static kestrel::DisplayRef<CanvasFossil> Make(CanvasField& field, FossilTemplate& fossil);
    // "GameField_light.Fossil_" followed by the fossil type's id.
    static std::string PictureName(const FossilTemplate& fossil);
    // The picture's turn in radians: the rotation's degrees (base 0, left -90, right 90,
    // r180 180).
    static double PictureAngle(const FossilTemplate& fossil);
    static size_t CachedCount();

    const CanvasLayer& layer() const override;
    void deinitialize() override;
    void dispose() override;

    FossilTemplate* fossil = nullptr;
    kestrel::DisplayObjectRef picture;

private:
    friend class CanvasObject::Pool<CanvasFossil>;
    CanvasFossil() = default;

    static Pool<CanvasFossil>& Cache();
};

}  // namespace match3
