#pragma once
// The view of a cover or tile piece whose own object is still to come: it names that object
// (its label, e.g. "AquariumObject") and draws the piece's symbol from the field's catalogue,
// or the field's fallback when the piece has no single symbol, so that the piece is never
// invisible. It remembers the tile renderer that the object to come will draw on, if any.
// A placeholder piece of a multi-cell cover draws nothing: its main piece draws the cover.
// Pooled.
// The objects of ice creams, bookshelves and sausages replace their stand-ins as they are
// built.
// Issues 65 and 66 build the rest.

#include <cstdint>
#include <string>

#include "match3/game/field/chip/CellLayerView.h"
#include "match3/game/field/resources/FieldResourceCatalogue.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class TileRenderer;

class StandInView final : public CellLayerView {
public:
    using Symbol = FieldResourceCatalogue::Instance FieldResourceCatalogue::*;

    // `symbol` null draws the fallback, unless `drawn` is false.
    static StandInView* Make(std::string label, Symbol symbol, int32_t layer,
                             TileRenderer* renderer = nullptr, bool drawn = true);

    const std::string& label() const { return label_; }
    Symbol symbol() const { return symbol_; }
    TileRenderer* renderer() const { return renderer_; }
    bool drawn() const { return drawn_; }

    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override;
    void dispose() override;

private:
    friend class kestrel::FreeList<StandInView>;
    StandInView() = default;
    ~StandInView() override = default;

    std::string label_;
    Symbol symbol_ = nullptr;
    TileRenderer* renderer_ = nullptr;
    bool drawn_ = true;
};

}  // namespace match3
