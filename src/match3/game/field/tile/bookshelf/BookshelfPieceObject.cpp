#include "match3/game/field/tile/bookshelf/BookshelfPieceObject.h"

#include <algorithm>

#include "error/Error.h"
#include "log/Logger.h"
#include "match3/engine/field/cover/TwoByTwoCollectors.h"
#include "match3/game/GameConstants.h"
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

kestrel::DisplayObjectRef Instance(const kestrel::DisplayTemplatePtr& picture) {
    return picture ? picture->createInstance() : kestrel::DisplayObject::Make();
}

void Drop(EffectObject* object) {
    if (object == nullptr)
        return;
    if (GameField* field = object->field(); field != nullptr && field->hasObject(*object))
        field->removeObject(*object);
    else
        object->dispose();
}

}  // namespace

BookshelfPieceObject::Offset BookshelfPieceObject::ChildPosition(Offset offset) {
    return {offset.x + GlobalOffset.x, -(offset.y + GlobalOffset.y)};
}

BookshelfPieceObject::Offset BookshelfPieceObject::BigBookPosition(int32_t book) {
    if (book < 0 || book >= Books)
        throw kestrel::Error("a bookshelf has no book " + std::to_string(book));
    const Offset& o = BigBookOffset[static_cast<size_t>(book)];
    return {o.x + GlobalOffset.x, -o.y - GlobalOffset.y};
}

BookshelfPieceObject::Offset BookshelfPieceObject::ShadowPosition(int32_t book) {
    const Offset big = BigBookPosition(book);
    return {big.x - 10, big.y + 20};
}

BookshelfPieceObject* BookshelfPieceObject::Make(CoverBookshelfPiece& piece) {
    const int32_t books = std::clamp(piece.books, 0, Books);
    if (books != piece.books)
        kestrel::Log.warning(Sender, "A bookshelf with $(count) books shows 0 to 10",
                             kestrel::Record{{"count", piece.books}});
    BookshelfPieceView* view = BookshelfPieceView::Make();
    BookshelfPieceObject* object = Pool().Take();
    object->initializeTile(*view, 0);
    object->numBooks_ = books;
    object->doorClosed_ = piece.closed;
    object->shakeLockTime_ = 0;
    object->back_.reset();
    object->door_.reset();
    object->shelf_.reset();
    for (EffectHandle& book : object->books_)
        book.reset();
    object->detachedBook_.reset();
    object->held_.clear();
    return object;
}

EffectObject* BookshelfPieceObject::createChild(const kestrel::DisplayTemplatePtr& picture,
                                                Offset offset) {
    EffectObject* child = EffectObject::Make(Instance(picture));
    child->setLayer(SortLayer::CoverBookshelf);
    if (GameField* f = field()) {
        f->addObject(*child);
        child->attachToObject(*this, EffectObject::ATTACH_TO_CONTAINER);
    }
    const Offset at = ChildPosition(offset);
    child->placeAt(at.x, at.y);
    return child;
}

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
    CellLayerObject::onAddedToField(field);
    BookshelfResources& pictures = field.resources.bookshelfResources();
    back_ = EffectHandle(createChild(pictures.back, BackOffset));
    if (doorClosed_)
        door_ = EffectHandle(createChild(pictures.door, BackOffset));
    else
        createContents();
}

void BookshelfPieceObject::dropChildren() {
    Drop(back_.get());
    back_.reset();
    Drop(door_.get());
    door_.reset();
    Drop(shelf_.get());
    shelf_.reset();
    for (EffectHandle& book : books_) {
        Drop(book.get());
        book.reset();
    }
}

void BookshelfPieceObject::holdUntilLeaving(EffectObject* effect) {
    if (effect == nullptr)
        return;
    // Those gone meanwhile make room, so a long game keeps the list short.
    held_.erase(std::remove_if(held_.begin(), held_.end(),
                               [](const EffectHandle& h) { return h.get() == nullptr; }),
                held_.end());
    held_.emplace_back(effect);
}

void BookshelfPieceObject::releaseHeld() {
    for (const EffectHandle& handle : held_)
        if (EffectObject* effect = handle.get())
            effect->onEngineDropsRef();
    held_.clear();
}

void BookshelfPieceObject::onRemovedFromField() {
    dropChildren();
    releaseHeld();
    CellLayerObject::onRemovedFromField();
}

void BookshelfPieceObject::destroy() {
    dropChildren();
    releaseHeld();
    detachedBook_.reset();
    CellLayerObject::destroy();
}

void BookshelfPieceObject::dispose() {
    if (!kestrel::FreeList<BookshelfPieceObject>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    Pool().Give(this);
}

void BookshelfPieceObject::placeAtCellPosition(int32_t row, int32_t column) {
    const double cell = field() ? field()->constants.CellSize : GameConstants::DefaultCellSize;
    placeAtPosition((column + 0.5) * cell, (row + 0.5) * cell);
}

void BookshelfPieceObject::update(double dt) {
    if (shakeLockTime_ > 0)
        shakeLockTime_ -= dt;
    CellLayerObject::update(dt);
}

void BookshelfPieceObject::hideWaveSpawn() {
    containerTransform()->alpha.setBase(0);
}

kestrel::FXWrap* BookshelfPieceObject::spawn() {
    return runFXWithContainer("BookshelfWaveSpawn");
}

void BookshelfPieceObject::destroyDoor() {
    doorClosed_ = false;
    if (EffectObject* door = door_.get()) {
        door->detach();
        door->stopImmediate();
        if (field() != nullptr)
            createContents();
    }
    door_.reset();
    runFX("Bookshelf_door_destroy");
    shake();
}

void BookshelfPieceObject::destroyBook() {
    if (numBooks_ <= 0) {
        kestrel::Log.warning(Sender, "A book taken from an empty bookshelf only shakes it");
        shake();
        return;
    }
    --numBooks_;
    const int32_t i = 9 - numBooks_;
    EffectHandle& slot = books_[static_cast<size_t>(i)];
    if (EffectObject* book = slot.get(); book != nullptr && field() != nullptr) {
        slot.reset();
        book->detach();
        book->setDeadFX(book->runFXWithContainerAndNumber("Bookshelf_book_destroy", i + 1));
        book->startDeadCounter(1);
        holdUntilLeaving(book);
        BookshelfResources& pictures = field()->resources.bookshelfResources();
        const double cx = x();
        const double cy = y();
        if (pictures.shadow) {
            EffectObject* shadow =
                field()->createEffect(pictures.shadow, SortLayer::BooksFlyingShadow);
            const Offset at = ShadowPosition(i);
            shadow->placeAt(cx + at.x, cy + at.y);
            shadow->setDeadFX(shadow->runFXWithContainerAndNumber("BookshelfBigbookShadow", i + 1));
            holdUntilLeaving(shadow);
        }
        if (const kestrel::DisplayTemplatePtr& picture =
                pictures.bigBooks[static_cast<size_t>(i)]) {
            EffectObject* big = field()->createEffect(picture, SortLayer::BooksFlying);
            big->bringToBackground();
            const Offset at = BigBookPosition(i);
            big->placeAt(cx + at.x, cy + at.y);
            big->setDeadFX(big->runFXWithContainerAndNumber("BookshelfBigbookDestroy", i + 1));
            detachedBook_ = EffectHandle(big);
            holdUntilLeaving(big);
        }
    }
    shake();
}

void BookshelfPieceObject::shake() {
    if (shakeLockTime_ > 0)
        return;
    shakeLockTime_ = ShakeLockTime;
    for (int32_t j = 0; j < Books; ++j)
        if (EffectObject* book = books_[static_cast<size_t>(j)].get())
            book->runFXWithContainerAndNumber("BookshelfBookShake", j + 1);
    if (EffectObject* shelf = shelf_.get())
        shelf->runFXWithContainer("BookshelfShelfShake");
    if (EffectObject* back = back_.get())
        back->runFXWithContainer("BookshelfBackShake");
}

void BookshelfPieceObject::runDestroy() {
    setDeadFX(runFX("Bookshelf_destroy"));
    if (EffectObject* back = back_.get())
        back->setDeadFX(back->runFX("Bookshelf_back_hide"));
    if (EffectObject* shelf = shelf_.get())
        shelf->setDeadFX(shelf->runFX("Bookshelf_shelf_hide"));
}

EffectObject* BookshelfPieceObject::extractDetachedBook() {
    EffectObject* big = detachedBook_.get();
    detachedBook_.reset();
    return big;
}

}  // namespace match3
