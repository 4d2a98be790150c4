// Bookshelves on a field: their children's places against tests/tools/collector_layouts_golden.py,
// the books shown and taken by count, the door opening in one frame, the shake lock, the big
// book handed over once, and counts the shelf cannot show.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/field/cover/TwoByTwoCollectors.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/RecordingEffectsModule.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/tile/bookshelf/BookshelfPieceObject.h"
#include "match3/game/field/tile/jewel/CollectorLayoutsGolden.h"
#include "match3/game/field/view/ObjectView.h"
#include "match3/game/field/view/OrderToken.h"
#include "match3/game/field/view/SortLayer.h"
#include "support/FieldHarness.h"
#include "support/LogCapture.h"
#include "support/ResourceBundleWriter.h"

namespace match3 {
namespace {

namespace golden = collector_layouts_golden;
using testsupport::FieldHarness;
using Shelf = BookshelfPieceObject;

// BookOrder numbers its entries from one and the golden table from zero, so entry 8 there is book
// 7 here. The golden table marks the shelf itself with a negative book number, which is why it can
// sit in the same list as the books.
TEST(BookshelfLayoutTest, ChildAndBigBookPlacesMatchTheGolden) {
    const Shelf::Offset back = Shelf::ChildPosition(Shelf::BackOffset);
    EXPECT_EQ(back.x, golden::ShelfBackX);
    EXPECT_EQ(back.y, golden::ShelfBackY);
    for (size_t k = 0; k < Shelf::BookOrder.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Shelf::BookOrder[k] - 1, golden::ShelfContents[k].book);
        const Shelf::Offset at = Shelf::ChildPosition(Shelf::BookOffset[k]);
        EXPECT_EQ(at.x, golden::ShelfContents[k].x);
        EXPECT_EQ(at.y, golden::ShelfContents[k].y);
    }
    for (int32_t i = 0; i < Shelf::Books; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Shelf::BigBookPosition(i).x, golden::BigBooks[i].bookX);
        EXPECT_EQ(Shelf::BigBookPosition(i).y, golden::BigBooks[i].bookY);
        EXPECT_EQ(Shelf::ShadowPosition(i).x, golden::BigBooks[i].shadowX);
        EXPECT_EQ(Shelf::ShadowPosition(i).y, golden::BigBooks[i].shadowY);
    }
    // Valid indices run from 0 to 9, so 10 is the first one that must throw instead of reading
    // past the places.
    EXPECT_THROW(Shelf::BigBookPosition(10), kestrel::Error);
}

const std::vector<std::string> Effects = {
    "Bookshelf_door_destroy",  "Bookshelf_book_destroy", "BookshelfBigbookShadow",
    "BookshelfBigbookDestroy", "BookshelfBookShake",     "BookshelfShelfShake",
    "BookshelfBackShake",      "Bookshelf_destroy",      "Bookshelf_back_hide",
    "Bookshelf_shelf_hide",    "BookshelfWaveSpawn",
};

// The bundle holds a single empty compound and no bookshelf art, so the tests judge objects,
// positions and recorded effect calls, not drawn content.
FieldHarness::OwnContent Content() {
    kestrel::testing::ResourceBundleWriter writer;
    writer.symbol("GameField.MissingObject", writer.compound({}));
    return {writer.content(), testsupport::RecordingEffectsModule(Effects, {true, false, 10}), ""};
}

class BookshelfPieceObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.start();
        field().engine = &board.engine;
        field().reset();
    }
    // The pieces are disposed last, once the shelves made from them have left the field. A test
    // that removes its shelf itself must set the pointer to null, or the shelf would be removed a
    // second time here.
    void TearDown() override {
        if (shelf)
            field().removeObject(*shelf);
        field().reset();
        field().engine = nullptr;
        for (CoverBookshelfPiece* piece : pieces)
            piece->dispose();
    }
    GameField& field() { return harness.field(); }
    std::vector<std::string> calls() { return harness.takeRecordedEffects(); }
    // Overwrites the fixture's pointer without removing an earlier shelf, so a test that makes
    // several must remove each one first. The calls recorded while the shelf is built are dropped
    // at the end, and a test then sees just what its own actions start.
    Shelf* make(int32_t books, bool closed) {
        CoverBookshelfPiece* piece = CoverBookshelfPiece::Make(board.field, 0, books, closed);
        pieces.push_back(piece);
        shelf = Shelf::Make(*piece);
        field().addObject(*shelf);
        shelf->placeAtCellPosition(0, 0);
        calls();
        return shelf;
    }
    std::vector<int32_t> shown() const {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < Shelf::Books; ++i)
            if (shelf->book(i))
                out.push_back(i);
        return out;
    }
    // The shakes of the books shown, then of the shelf and the back.
    std::vector<std::string> shakes() const {
        std::vector<std::string> out;
        // Effects take the book number counted from one, so book 7 shakes as
        // "BookshelfBookShake(8)". The list is read from the shelf at the moment of the call: ask
        // for it after a book is taken or the door is opened, not before.
        for (int32_t i : shown())
            out.push_back("BookshelfBookShake(" + std::to_string(i + 1) + ")");
        out.push_back("BookshelfShelfShake()");
        out.push_back("BookshelfBackShake()");
        return out;
    }

    // Members are destroyed in reverse order, so the board goes before the harness and its field.
    // That is why TearDown clears the field's engine pointer, which would otherwise outlive the
    // board's engine.
    FieldHarness harness{Content()};
    testing::AsciiBoard board{R"(
        a b
        b a
    )"};
    std::vector<CoverBookshelfPiece*> pieces;
    Shelf* shelf = nullptr;
};

TEST_F(BookshelfPieceObjectTest, AnOpenShelfShowsItsBooksAtTheirPlacesInCreationOrder) {
    make(10, false);
    EXPECT_EQ(shelf->primaryView()->sortLayer(), SortLayer::CoverBookshelf);
    // The shelf's own position on the field for cell (0, 0). The children's container positions
    // below are relative to it and do not include the 57.
    EXPECT_EQ(shelf->x(), 57);
    EXPECT_EQ(shelf->y(), 57);
    ASSERT_NE(shelf->back(), nullptr);
    EXPECT_EQ(shelf->door(), nullptr);
    EXPECT_EQ(shelf->back()->containerTransform()->x.base(), golden::ShelfBackX);
    EXPECT_EQ(shelf->back()->containerTransform()->y.base(), golden::ShelfBackY);
    // Each child rides on the container and is drawn over those made before it.
    std::vector<EffectObject*> made{shelf->back()};
    for (const auto& child : golden::ShelfContents) {
        EffectObject* object = child.book < 0 ? shelf->shelf() : shelf->book(child.book);
        ASSERT_NE(object, nullptr) << child.book;
        EXPECT_EQ(object->containerTransform()->x.base(), child.x);
        EXPECT_EQ(object->containerTransform()->y.base(), child.y);
        EXPECT_EQ(object->target(), shelf);
        EXPECT_EQ(object->primaryView()->sortLayer(), SortLayer::CoverBookshelf);
        made.push_back(object);
    }
    // A token nearer the end of its list is drawn above.
    const auto above = [](const OrderToken* later, const OrderToken* earlier) {
        // Walks forward from the earlier token; a null token, or a later one that is not reached,
        // counts as not above.
        for (const OrderToken* t = earlier ? earlier->next() : nullptr; t; t = t->next())
            if (t == later)
                return true;
        return false;
    };
    // Checking neighbours is enough, since the order carries over: if each child is above the one
    // before it, the last is above the back.
    for (size_t k = 1; k < made.size(); ++k)
        EXPECT_TRUE(above(made[k]->orderToken(), made[k - 1]->orderToken())) << k;
}

TEST_F(BookshelfPieceObjectTest, BooksShownByCountAndTakenLowestIndexFirst) {
    for (int32_t n = 1; n <= Shelf::Books; ++n) {
        SCOPED_TRACE(n);
        make(n, false);
        const std::vector<int32_t> books = shown();
        // Stops the test on a wrong count, because front() and back() must not be called on an
        // empty vector.
        ASSERT_EQ(books.size(), static_cast<size_t>(n));
        EXPECT_EQ(books.front(), golden::FirstBookShown[n - 1]);
        EXPECT_EQ(books.back(), 9);
        field().removeObject(*shelf);
        shelf = nullptr;
    }
}

TEST_F(BookshelfPieceObjectTest, ThreeBooksGiveBookSevenFirstWithItsBigBookAndShadow) {
    make(3, false);
    EXPECT_EQ(shown(), (std::vector<int32_t>{7, 8, 9}));
    // Fetched before the hit, because the shelf's slot for book 7 is empty afterwards and the
    // detached object could not be reached through it.
    EffectObject* taken = shelf->book(7);
    std::vector<std::string> want = {"Bookshelf_book_destroy(8)", "BookshelfBigbookShadow(8)",
                                     "BookshelfBigbookDestroy(8)"};
    shelf->destroyBook();
    // Built after the hit, so it names the two books left: shakes 9 and 10, then the shelf and the
    // back. The taken book does not shake.
    for (const std::string& shake : shakes())
        want.push_back(shake);
    EXPECT_EQ(calls(), want);
    EXPECT_EQ(shown(), (std::vector<int32_t>{8, 9}));
    EXPECT_EQ(shelf->getLastRemovedBookIndex(), 7);
    EXPECT_EQ(taken->getAttachType(), EffectObject::ATTACH_TYPE_DETACHED);
    EXPECT_EQ(taken->deadCounter(), 1);
    EffectObject* big = shelf->extractDetachedBook();
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(shelf->extractDetachedBook(), nullptr) << "handed over once";
    EXPECT_EQ(big->primaryView()->sortLayer(), SortLayer::BooksFlying);
    // The big book is placed in field coordinates, so the shelf's 57 is added to its offset,
    // unlike the children that ride on the container.
    EXPECT_EQ(big->x(), 57 + golden::BigBooks[7].bookX);
    EXPECT_EQ(big->y(), 57 + golden::BigBooks[7].bookY);
    EXPECT_TRUE(big->engineHoldsRef()) << "held while its effect plays";
    field().removeObject(*shelf);
    shelf = nullptr;
    EXPECT_FALSE(big->engineHoldsRef()) << "let go when the shelf left";
}

TEST_F(BookshelfPieceObjectTest, TheDoorOpensIntoTheContentsInOneFrame) {
    make(10, true);
    EffectObject* door = shelf->door();
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(shelf->shelf(), nullptr);
    EXPECT_TRUE(shown().empty());
    shelf->destroyDoor();
    EXPECT_FALSE(shelf->doorClosed());
    EXPECT_EQ(shelf->door(), nullptr);
    EXPECT_FALSE(door->alive()) << "stopped at once";
    EXPECT_NE(shelf->shelf(), nullptr);
    EXPECT_EQ(shown().size(), 10u);
    std::vector<std::string> want = {"Bookshelf_door_destroy()"};
    for (const std::string& shake : shakes())
        want.push_back(shake);
    EXPECT_EQ(calls(), want) << "the new books play no appearing effect of their own";
}

// The first hit starts the lock. It still holds 0.3 later and is over at 0.55, although the second
// hit came just 0.25 before: a hit without a shake does not start the lock anew.
TEST_F(BookshelfPieceObjectTest, AHitInsideTheShakeLockStillTakesItsBook) {
    make(10, false);
    shelf->destroyBook();
    calls();
    field().update(0.3);
    shelf->destroyBook();
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"Bookshelf_book_destroy(2)", "BookshelfBigbookShadow(2)",
                                        "BookshelfBigbookDestroy(2)"}));
    EXPECT_NE(shelf->extractDetachedBook(), nullptr);
    field().update(0.25);
    shelf->destroyBook();
    const std::vector<std::string> third = calls();
    // Books 0 to 2 are gone, so seven remain and 3 + 7 + 2 = 12 calls are expected. The first
    // three belong to the taking, which makes index 3 the first shake, that of book 3 under number
    // 4.
    ASSERT_EQ(third.size(), 3u + shakes().size());
    EXPECT_EQ(third[3], "BookshelfBookShake(4)") << "shakes again after the lock";
}

// The count drops from 4 to 3 even though no book object exists behind the closed door. With no
// book to detach there are no taking effects and no big book, and of the parts that shake just the
// back is present. The shakes() helper does not fit here, as it lists the shelf's shake
// unconditionally.
TEST_F(BookshelfPieceObjectTest, ABookTakenWhileNotShownStillShakesTheShelf) {
    make(4, true);
    shelf->destroyBook();
    EXPECT_EQ(calls(), (std::vector<std::string>{"BookshelfBackShake()"}));
    EXPECT_EQ(shelf->numBooks(), 3);
    EXPECT_EQ(shelf->extractDetachedBook(), nullptr);
}

// The engine may report a count the shelf cannot show; a book taken from an empty shelf
// would read an eleventh place (and fly as "Book_11"): it only shakes the shelf.
TEST_F(BookshelfPieceObjectTest, CountsBeyondTheShelfAreClampedAndAnEmptyShelfOnlyShakes) {
    struct Case {
        int32_t books;
        int32_t shown;
    };
    for (const Case& c : {Case{12, 10}, Case{-3, 0}, Case{0, 0}}) {
        SCOPED_TRACE(c.books);
        testing_support::LogCapture log;
        make(c.books, false);
        EXPECT_EQ(shelf->numBooks(), c.shown);
        EXPECT_EQ(shown().size(), static_cast<size_t>(c.shown));
        size_t warned = 0;
        for (const auto& line : log.at("warning"))
            warned += line.sender == "bookshelf";
        // A warning is due just when the count had to be changed: 12 becomes 10 and -3 becomes 0,
        // while 0 is a valid count and passes silently.
        EXPECT_EQ(warned, c.books == c.shown ? 0u : 1u);
        field().removeObject(*shelf);
        shelf = nullptr;
    }
    testing_support::LogCapture log;
    make(0, false);
    shelf->destroyBook();
    EXPECT_EQ(shelf->numBooks(), 0);
    // The index agrees with 9 minus the books left: one taken from three leaves two and gives 7,
    // and an empty shelf gives 9, the last valid place, not 10.
    EXPECT_EQ(shelf->getLastRemovedBookIndex(), 9);
    EXPECT_EQ(calls(), (std::vector<std::string>{"BookshelfShelfShake()", "BookshelfBackShake()"}));
    EXPECT_EQ(shelf->extractDetachedBook(), nullptr);
    ASSERT_EQ(log.at("warning").size(), 1u);
    EXPECT_EQ(log.at("warning")[0].text, "A book taken from an empty bookshelf only shakes it");
}

TEST_F(BookshelfPieceObjectTest, AHiddenWaveShelfHidesItsChildrenAndSpawnsAndGoesByItsEffects) {
    make(3, false);
    shelf->hideWaveSpawn();
    EXPECT_EQ(shelf->containerTransform()->alpha.base(), 0);
    // Book 9 is among the three shown, and its own alpha is not what is read: the value combines
    // it with the container's, so hiding the shelf's container is enough.
    EXPECT_EQ(shelf->book(9)->concatenatedContainerAlpha(), 0) << "the children follow";
    EXPECT_NE(shelf->spawn(), nullptr);
    // Taking the calls here also empties the record, so the check after runDestroy sees the three
    // destroy effects alone, in the order they start.
    EXPECT_EQ(calls(), std::vector<std::string>{"BookshelfWaveSpawn()"});
    shelf->runDestroy();
    EXPECT_EQ(calls(), (std::vector<std::string>{"Bookshelf_destroy()", "Bookshelf_back_hide()",
                                                 "Bookshelf_shelf_hide()"}));
    EXPECT_NE(shelf->deadFX(), nullptr);
}

}  // namespace
}  // namespace match3
