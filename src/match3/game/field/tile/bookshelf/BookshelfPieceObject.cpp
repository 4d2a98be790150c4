/*
 * Builds a two-by-two bookshelf out of separate effect objects attached to one pooled piece. Make
 * records the book count and the door state; the parts themselves appear when the piece joins the
 * field: the back, then either the door or the shelf with its books. destroyDoor swaps the door
 * for the contents, and destroyBook lowers the count, from which the index of the leaving book
 * follows. Parts are reached through handles, which are emptied both on removal from the field and
 * in destroy. The big book made by a hit is kept apart in detachedBook_ for extractDetachedBook.
 */
#include "match3/game/field/tile/bookshelf/BookshelfPieceObject.h"

#include <algorithm>

#include "error/Error.h"
#include "log/Logger.h"
#include "match3/engine/field/cover/TwoByTwoCollectors.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/tile/bookshelf/BookshelfPieceView.h"
#include "match3/game/field/tile/bookshelf/BookshelfResources.h"
#include "match3/game/field/view/SortLayer.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

constexpr const char* Sender = "bookshelf";

kestrel::FreeList<BookshelfPieceObject>& Pool() {
    return kestrel::FreeList<BookshelfPieceObject>::Shared();
}

// A null template yields a bare display object, so createChild still has something to wrap and the
// part's handle is filled even without a picture.
kestrel::DisplayObjectRef Instance(const kestrel::DisplayTemplatePtr& picture) {
    return picture ? picture->createInstance() : kestrel::DisplayObject::Make();
}

}  // namespace

// The shift is added before y is flipped, so BackOffset (-1, -11) becomes (-1, 21) in the y-down
// frame.
BookshelfPieceObject::Offset BookshelfPieceObject::ChildPosition(Offset offset) {
    return {offset.x + GlobalOffset.x, -(offset.y + GlobalOffset.y)};
}

// Throws outside 0 to 9 rather than reading past the table. Book 0 at (100, 40) gives (100, -30):
// y is flipped and the global shift of -10 adds 10.
BookshelfPieceObject::Offset BookshelfPieceObject::BigBookPosition(int32_t book) {
    if (book < 0 || book >= Books)
        throw kestrel::Error("a bookshelf has no book " + std::to_string(book));
    const Offset& o = BigBookOffset[static_cast<size_t>(book)];
    return {o.x + GlobalOffset.x, -o.y - GlobalOffset.y};
}

// The shadow lies 10 to the left of the big book and 20 below it, so book 0's is at (90, -10). The
// range check is the one in BigBookPosition.
BookshelfPieceObject::Offset BookshelfPieceObject::ShadowPosition(int32_t book) {
    const Offset big = BigBookPosition(book);
    return {big.x - 10, big.y + 20};
}

BookshelfPieceObject* BookshelfPieceObject::Make(CoverBookshelfPiece& piece) {
    // The clamp keeps later indexing valid: destroyBook computes 9 minus the lowered count, which
    // stays within books_ only for counts of 0 to 10.
    const int32_t books = std::clamp(piece.books, 0, Books);
    if (books != piece.books)
        kestrel::Log.warning(Sender, "A bookshelf with $(count) books shows 0 to 10",
                             kestrel::Record{{"count", piece.books}});
    BookshelfPieceView* view = BookshelfPieceView::Make();
    BookshelfPieceObject* object = Pool().Take();
    object->initializeTile(*view, 0);
    object->initializeCollector();
    object->numBooks_ = books;
    object->doorClosed_ = piece.closed;
    // The object comes from a pool, so the handles are emptied here; the parts wait for
    // onAddedToField, since their pictures are found through the field.
    object->back_.reset();
    object->door_.reset();
    object->shelf_.reset();
    for (EffectHandle& book : object->books_)
        book.reset();
    object->detachedBook_.reset();
    return object;
}

EffectObject* BookshelfPieceObject::createChild(const kestrel::DisplayTemplatePtr& picture,
                                                Offset offset) {
    EffectObject* child = EffectObject::Make(Instance(picture));
    child->setLayer(SortLayer::CoverBookshelf);
    // Without a field the child is still created and placed, but neither added nor attached.
    if (GameField* f = field()) {
        f->addObject(*child);
        child->attachToObject(*this, EffectObject::ATTACH_TO_CONTAINER);
    }
    const Offset at = ChildPosition(offset);
    child->placeAt(at.x, at.y);
    return child;
}

// Needs a field, as the pictures are read through field() unchecked. BookOrder and BookOffset are
// walked with the same k, so an entry moved in one must move in the other. At k = 0 entry 6 is
// book index 5 at (-76, -38); entry 0 at k = 5 is the shelf, made between the two rows of books.
void BookshelfPieceObject::createContents() {
    BookshelfResources& pictures = field()->resources.bookshelfResources();
    for (size_t k = 0; k < BookOrder.size(); ++k) {
        const int32_t entry = BookOrder[k];
        if (entry == 0) {
            shelf_ = EffectHandle(createChild(pictures.shelf, BookOffset[k]));
            continue;
        }
        const int32_t i = entry - 1;
        // Book i is on the shelf while its order, 9 - i, is below the count.
        if (9 - i < numBooks_)
            books_[static_cast<size_t>(i)] =
                EffectHandle(createChild(pictures.books[static_cast<size_t>(i)], BookOffset[k]));
    }
}

void BookshelfPieceObject::onAddedToField(GameField& field) {
    // The base class goes first, because creating the children below relies on field().
    CollectorPieceObject::onAddedToField(field);
    BookshelfResources& pictures = field.resources.bookshelfResources();
    back_ = EffectHandle(createChild(pictures.back, BackOffset));
    // Behind a closed door no shelf or book objects exist yet; destroyDoor makes them.
    if (doorClosed_)
        door_ = EffectHandle(createChild(pictures.door, BackOffset));
    else
        createContents();
}

// Emptying each handle after its part is dropped makes a repeated call harmless to the parts,
// which matters because both onRemovedFromField and destroy come through here. The detached big
// book is left alone, as it is no longer part of the shelf.
void BookshelfPieceObject::dropChildren() {
    DropPart(back_.get());
    back_.reset();
    DropPart(door_.get());
    door_.reset();
    DropPart(shelf_.get());
    shelf_.reset();
    for (EffectHandle& book : books_) {
        DropPart(book.get());
        book.reset();
    }
}

void BookshelfPieceObject::onRemovedFromField() {
    dropChildren();
    releaseHeld();
    CollectorPieceObject::onRemovedFromField();
}

void BookshelfPieceObject::destroy() {
    dropChildren();
    releaseHeld();
    // Forgets the big book without disposing it; this object keeps no claim on it for its next
    // use.
    detachedBook_.reset();
    CollectorPieceObject::destroy();
}

void BookshelfPieceObject::dispose() {
    DisposeInto(*this);
}

void BookshelfPieceObject::placeAtCellPosition(int32_t row, int32_t column) {
    placeAtBlockCentre(row, column);
}

kestrel::FXWrap* BookshelfPieceObject::spawn() {
    return runFXWithContainer("BookshelfWaveSpawn");
}

void BookshelfPieceObject::destroyDoor() {
    // Cleared even when no door is shown, so a piece that joins the field later goes straight to
    // its contents.
    doorClosed_ = false;
    // The contents are made only while door_ still holds a door. A second call finds the handle
    // empty and cannot create a second set of books over the first.
    if (EffectObject* door = door_.get()) {
        door->detach();
        door->stopImmediate();
        if (field() != nullptr)
            createContents();
    }
    door_.reset();
    runFX("Bookshelf_door_destroy");
    // Comes after createContents, so the shelf and books just revealed take part in the shake.
    shake();
}

void BookshelfPieceObject::destroyBook() {
    if (numBooks_ <= 0) {
        kestrel::Log.warning(Sender, "A book taken from an empty bookshelf only shakes it");
        shake();
        return;
    }
    // Names made once: every hit takes a book.
    static const std::string BookLeaves = "Bookshelf_book_destroy";
    static const std::string BigBookShadow = "BookshelfBigbookShadow";
    static const std::string BigBookLeaves = "BookshelfBigbookDestroy";
    // Lowering the count first gives the index: from 10 books the count becomes 9 and book 0
    // leaves, and from 1 it becomes 0 and book 9 leaves. The count falls even if that book has no
    // object, for example behind a closed door, and createContents then leaves it out.
    --numBooks_;
    const int32_t i = 9 - numBooks_;
    EffectHandle& slot = books_[static_cast<size_t>(i)];
    if (EffectObject* book = slot.get(); book != nullptr && field() != nullptr) {
        // The slot is emptied before the book flies off, so the shake below and a later
        // dropChildren no longer reach it; from here its own dead effect and the hold look after
        // it.
        slot.reset();
        book->detach();
        book->setDeadFX(book->runFXWithContainerAndNumber(BookLeaves, i + 1));
        book->startDeadCounter(1);
        holdUntilLeaving(book);
        BookshelfResources& pictures = field()->resources.bookshelfResources();
        // The shadow and big book are created on the field rather than attached to the piece, so
        // the piece's position has to be added to their offsets.
        const double cx = x();
        const double cy = y();
        if (pictures.shadow) {
            EffectObject* shadow =
                field()->createEffect(pictures.shadow, SortLayer::BooksFlyingShadow);
            const Offset at = ShadowPosition(i);
            shadow->placeAt(cx + at.x, cy + at.y);
            shadow->setDeadFX(shadow->runFXWithContainerAndNumber(BigBookShadow, i + 1));
            holdUntilLeaving(shadow);
        }
        if (const kestrel::DisplayTemplatePtr& picture =
                pictures.bigBooks[static_cast<size_t>(i)]) {
            EffectObject* big = field()->createEffect(picture, SortLayer::BooksFlying);
            big->bringToBackground();
            const Offset at = BigBookPosition(i);
            big->placeAt(cx + at.x, cy + at.y);
            big->setDeadFX(big->runFXWithContainerAndNumber(BigBookLeaves, i + 1));
            // Replaces the handle of an earlier big book that was not extracted; that book stays
            // on the field, but extractDetachedBook can no longer return it.
            detachedBook_ = EffectHandle(big);
            holdUntilLeaving(big);
        }
    }
    shake();
}

// A hit inside the lock time returns before any effect starts. Otherwise each part still present
// gets its own effect, books with their index plus one as the number, so book 0 runs with 1.
void BookshelfPieceObject::shake() {
    if (!lockShake(ShakeLockTime))
        return;
    static const std::string BookShake = "BookshelfBookShake";
    static const std::string ShelfShake = "BookshelfShelfShake";
    static const std::string BackShake = "BookshelfBackShake";
    for (int32_t j = 0; j < Books; ++j)
        if (EffectObject* book = books_[static_cast<size_t>(j)].get())
            book->runFXWithContainerAndNumber(BookShake, j + 1);
    if (EffectObject* shelf = shelf_.get())
        shelf->runFXWithContainer(ShelfShake);
    if (EffectObject* back = back_.get())
        back->runFXWithContainer(BackShake);
}

// The back and shelf are objects of their own, so each is given its own hiding effect as dead
// effect beside the piece's.
void BookshelfPieceObject::runDestroy() {
    setDeadFX(runFX("Bookshelf_destroy"));
    if (EffectObject* back = back_.get())
        back->setDeadFX(back->runFX("Bookshelf_back_hide"));
    if (EffectObject* shelf = shelf_.get())
        shelf->setDeadFX(shelf->runFX("Bookshelf_shelf_hide"));
}

// The pointer is read before the handle is emptied, so the book is given out once; a second call
// returns null until another book is taken. The book stays on the field.
EffectObject* BookshelfPieceObject::extractDetachedBook() {
    EffectObject* big = detachedBook_.get();
    detachedBook_.reset();
    return big;
}

}  // namespace match3
