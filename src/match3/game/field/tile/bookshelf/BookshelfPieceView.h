#pragma once
// The view of a bookshelf's main piece: it draws nothing (the back, door, shelf and books are
// child effect objects) and only carries the piece's layer and transforms. Pooled.

#include "match3/game/field/chip/CellLayerView.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class BookshelfPieceView final : public CellLayerView {
public:
    static BookshelfPieceView* Make();
    ObjectView* clone() const override { return Make(); }
    void dispose() override;

private:
    friend class kestrel::FreeList<BookshelfPieceView>;
    BookshelfPieceView() = default;
    ~BookshelfPieceView() override = default;
};

}  // namespace match3
