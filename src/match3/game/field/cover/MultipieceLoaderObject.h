#pragma once
// The object of a piece of a multi-cell cover that is not its main piece. It draws nothing
// (the main piece's object draws the whole cover) and, while it is on the field, holds one
// cover load request on each main piece of its cover, so that the main piece's object exists
// while any of the cover's cells is shown and goes when the last of them unloads. Its view is
// a MultipieceLoaderView.

#include <cstdint>
#include <string>
#include <vector>

#include "match3/game/field/chip/CellLayerObject.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class Cover;

class MultipieceLoaderObject final : public CellLayerObject {
public:
    static MultipieceLoaderObject* Make(Cover& piece);

    // The engine piece the object stands for.
    Cover* cover = nullptr;
    // The main pieces it holds a load request on, while on the field.
    const std::vector<Cover*>& requests() const { return requests_; }

    void onAddedToField(GameField& field) override;
    void onRemovedFromField() override;
    void dispose() override;
    std::string className() const override { return "match3::MultipieceLoaderObject"; }

private:
    friend class kestrel::FreeList<MultipieceLoaderObject>;
    MultipieceLoaderObject() = default;
    ~MultipieceLoaderObject() override = default;

    std::vector<Cover*> requests_;
};

}  // namespace match3
