#pragma once
// The field object of a buried fossil: it owns its fossil view, its primary view, and counts
// the fossil's cells that are loaded. Pooled.

#include <cstdint>
#include <string>

#include "match3/game/field/object/FieldObject.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class FossilView;

class FossilObject final : public FieldObject {
public:
    static FossilObject* Make(FossilView& view);

    // Null once the object is destroyed.
    FossilView* view() const { return view_; }
    ObjectView* primaryView() const override;

    // One more loaded cell of the fossil.
    void onCellLoaded() { ++loadedCells_; }
    // One loaded cell less; true when none is left.
    bool onCellUnloaded() { return --loadedCells_ <= 0; }
    int32_t loadedCells() const { return loadedCells_; }

    // The general placement, then the view's.
    void placeAtCellPosition(int32_t row, int32_t column) override;
    void onAddedToField(GameField& field) override;
    void onRemovedFromField() override;
    void prerender() override;
    // The base, then the view is disposed.
    void destroy() override;
    void dispose() override;
    std::string className() const override { return "match3::FossilObject"; }

protected:
    void onOrderTokenChanged(OrderToken* token) override;

private:
    friend class kestrel::FreeList<FossilObject>;
    FossilObject() = default;
    ~FossilObject() override = default;

    FossilView* view_ = nullptr;
    int32_t loadedCells_ = 0;
};

}  // namespace match3
