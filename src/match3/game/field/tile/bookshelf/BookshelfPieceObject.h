#pragma once
// The field object of a bookshelf's main piece: the whole 2x2 shelf drawn by child effect
// objects riding on its container (back, door while closed, shelf and the books still on it
// once open). Opening the door shows the shelf and books in the same frame; every book taken
// flies off as a big book with its shadow, the big book waiting for the score pickup. Hits
// shake the shelf, at most once per ShakeLockTime. Pooled.
//
// The big book waiting for its pickup is a generation-checked handle, so one the field
// disposed meanwhile reads as none. Taken books, shadows and big books keep the engine hold
// while their effects play; the shelf lets go of those still on the field when it leaves the
// field. The book count from the engine is clamped to 0 to 10 (one warning), and a book taken
// from an empty shelf only shakes it.

#include <array>
#include <cstdint>
#include <string>

#include "display/atlas/DisplayTemplate.h"
#include "match3/game/field/effect/EffectHandle.h"
#include "match3/game/field/tile/CollectorPieceObject.h"

namespace match3 {

class CoverBookshelfPiece;

class BookshelfPieceObject final : public CollectorPieceObject {
public:
    static constexpr int32_t Books = 10;
    static constexpr double ShakeLockTime = 0.5;
    struct Offset {
        double x, y;
    };
    // The order the shelf's contents are made in: 0 the shelf, v the book of index v - 1.
    static constexpr std::array<int32_t, Books + 1> BookOrder{6, 7, 10, 9, 8, 0, 5, 1, 2, 4, 3};
    // Per entry of BookOrder, in a frame whose y axis points up.
    static constexpr std::array<Offset, Books + 1> BookOffset{{{-76, -38},
                                                               {-40, -33},
                                                               {65, -33},
                                                               {34, -33},
                                                               {4, -36},
                                                               {-1, 19},
                                                               {-76, 67},
                                                               {70, 68},
                                                               {34, 68},
                                                               {-37, 67},
                                                               {-2, 69}}};
    static constexpr Offset BackOffset{-1, -11};
    static constexpr Offset GlobalOffset{0, -10};
    // Per book index, y up.
    static constexpr std::array<Offset, Books> BigBookOffset{{{100, 40},
                                                              {80, 40},
                                                              {20, 40},
                                                              {-35, 40},
                                                              {-95, 40},
                                                              {-95, -70},
                                                              {-25, -70},
                                                              {25, -50},
                                                              {70, -50},
                                                              {100, -50}}};

    // An offset as a place in the container's frame (y down).
    static Offset ChildPosition(Offset offset);
    // A taken book's big book and shadow, relative to the container's position.
    static Offset BigBookPosition(int32_t book);
    static Offset ShadowPosition(int32_t book);

    static BookshelfPieceObject* Make(CoverBookshelfPiece& piece);

    void onAddedToField(GameField& field) override;
    void onRemovedFromField() override;
    // At the block's centre; the view is not told.
    void placeAtCellPosition(int32_t row, int32_t column) override;
    kestrel::FXWrap* spawn();
    void destroyDoor();
    void destroyBook();
    void runDestroy();
    // The big book of the last book taken, once; none after.
    EffectObject* extractDetachedBook();
    int32_t getLastRemovedBookIndex() const { return 9 - numBooks_; }
    void destroy() override;
    void dispose() override;

    int32_t numBooks() const { return numBooks_; }
    bool doorClosed() const { return doorClosed_; }
    // Null where nothing is shown (or the field disposed it meanwhile).
    EffectObject* back() const { return back_.get(); }
    EffectObject* door() const { return door_.get(); }
    EffectObject* shelf() const { return shelf_.get(); }
    EffectObject* book(int32_t i) const { return books_[static_cast<size_t>(i)].get(); }
    std::string className() const override { return "match3::BookshelfPieceObject"; }

private:
    friend class kestrel::FreeList<BookshelfPieceObject>;
    BookshelfPieceObject() = default;
    ~BookshelfPieceObject() override = default;

    EffectObject* createChild(const kestrel::DisplayTemplatePtr& picture, Offset offset);
    void createContents();
    void shake();
    void dropChildren();

    int32_t numBooks_ = 0;
    bool doorClosed_ = false;
    EffectHandle back_, door_, shelf_;
    std::array<EffectHandle, Books> books_;
    EffectHandle detachedBook_;
};

}  // namespace match3
