#pragma once
// The views of buried fossils, at the layer Fossil (above roads, below the tile layers).
// FossilViewDefault draws the picture of the fossil's type (by the type's index; the fallback
// past the catalogue's pictures) turned by the fossil's rotation about the anchor cell's
// centre, cut at the engine field's active frame unless the field view clips anyway. The
// fossil's type, rotation and cell bounds are copied when the view is made. Pooled.

#include <cstdint>

#include "match3/game/field/view/ObjectView.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class Fossil;
class FossilRotation;
class FossilType;

class FossilView : public ObjectView {
public:
    const Fossil* fossil() const { return fossil_; }
    // Nothing here; kinds may react to the object's placement.
    virtual void onPlacedInCellPosition(int32_t row, int32_t column);

protected:
    FossilView() = default;
    void initializeFossilView(const Fossil& fossil, int32_t layer);

private:
    const Fossil* fossil_ = nullptr;
};

class FossilViewDefault final : public FossilView {
public:
    static FossilViewDefault* Make(const FossilType& type, const Fossil& fossil,
                                   const FossilRotation* rotation);

    const FossilType& type() const { return *type_; }
    const FossilRotation* rotation() const { return rotation_; }
    int32_t minRow() const { return minRow_; }
    int32_t maxRow() const { return maxRow_; }
    int32_t minColumn() const { return minColumn_; }
    int32_t maxColumn() const { return maxColumn_; }

    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override;
    void dispose() override;

private:
    friend class kestrel::FreeList<FossilViewDefault>;
    FossilViewDefault() = default;
    ~FossilViewDefault() override = default;

    const FossilType* type_ = nullptr;
    void renderPicture(GameField& field, kestrel::Render2D& render);

    const FossilRotation* rotation_ = nullptr;
    int32_t minRow_ = 0;
    int32_t maxRow_ = 0;
    int32_t minColumn_ = 0;
    int32_t maxColumn_ = 0;
};

}  // namespace match3
