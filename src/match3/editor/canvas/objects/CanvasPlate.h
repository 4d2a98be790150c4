#pragma once
// The view of the plate on one border, at the scale that fits the game's 114-pixel cells into
// the canvas's 50. The border view that makes it copies its own position and rotation onto it
// and releases it on its next reload.

#include <cstdint>
#include <string>

#include "match3/editor/canvas/objects/CanvasObject.h"

namespace match3 {

class PlateTemplate;

class CanvasPlate final : public CanvasObject {
public:
    // The level's plate shown under a selected wave: drawn at half alpha.
    static constexpr uint32_t Transparent = 1;

    // Joins the Plate layer and shows the plate.
    static kestrel::DisplayRef<CanvasPlate> Make(CanvasField& field, PlateTemplate& plate,
                                                 uint32_t flags);
    // The picture of the plate's kind, empty for a kind without one: "blocker",
    // "triple_blocker" by level (0 to 2 give 1 to 3) and "solid".
    static std::string PictureName(const PlateTemplate& plate);
    static size_t CachedCount();

    const CanvasLayer& layer() const override;
    // Takes the plate and replaces the picture, inserted as the first child.
    void reload(PlateTemplate& shown);
    void deinitialize() override;
    void dispose() override;

    PlateTemplate* plate = nullptr;
    kestrel::DisplayObjectRef picture;

private:
    friend class CanvasObject::Pool<CanvasPlate>;
    CanvasPlate() = default;

    static Pool<CanvasPlate>& Cache();
    void dropPicture();
};

}  // namespace match3
