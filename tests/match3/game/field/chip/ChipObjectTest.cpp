/*
 * Checks a chip object as the player sees it: its effects, gum count, wobble limits, view, drawn
 * placement and return to the pool. A typical test takes a chip from the fixture, drives it
 * through the calls the field or engine would make, then compares the launched effects, the
 * settled limits or the harness frame with literal values. Where cells matter, the test builds an
 * ASCII board and points the field's engine at it before the first tile update, since an update
 * without an engine ends in a warning. Covers and padlocks reach a chip either by direct calls or
 * through a lookup that a tile update consults. Many tests loop over case tables and remove the
 * chip after each case, so that state and effects do not leak into the next one.
 */
#include "match3/game/field/chip/ChipObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "error/Error.h"
#include "fx/combinators/FXWrap.h"
#include "fx/props/NumberLayer.h"
#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/cover/CoverPadlock.h"
#include "match3/engine/field/plate/Plate.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/game/field/chip/ChipRig.h"
#include "match3/game/field/chip/ChipViewKinds.h"
#include "match3/game/field/chip/SimpleChipObject.h"
#include "match3/game/field/padlock/PadlockRenderer.h"
#include "match3/game/field/plate/FieldPlates.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Color.h"
#include "match3/level/Side.h"
#include "support/LogCapture.h"
#include "support/SequenceRandom.h"
#include "utils/FreeList.h"

namespace match3 {
namespace {

using chiptesting::ChipFieldTest;
using chiptesting::NotingCover;

// Padlock objects stand in by address only: a chip object counts them and never reads them.
class PadlockStandIns {
public:
    // The result is a distinct, stable address and nothing more: no object lives there, so it must
    // not be dereferenced. The index has to stay below 4, the number of slots.
    PadlockObject* operator[](size_t i) { return reinterpret_cast<PadlockObject*>(&slots_[i]); }
    const EnginePadlock* engine(size_t i) {
        return reinterpret_cast<const EnginePadlock*>(&engineSlots_[i]);
    }

private:
    // Sixteen-byte slots aligned to sixteen keep the cast pointers suitably aligned and different
    // from each other. The engine-side padlocks get their own array, so an engine address never
    // equals an object address.
    alignas(16) char slots_[4][16] = {};
    alignas(16) char engineSlots_[4][16] = {};
};

// Finds the objects of a cell's covers and padlocks in fixed maps.
class MapLookup final : public ChipObject::CellLookup {
public:
    // A cover missing from the map gives null, which stands for a cover that has no object on the
    // field. The padlock lookup below follows the same rule, and the padlock test uses it for its
    // third padlock.
    FieldObject* coverObject(const Cover& cover) const override {
        auto it = covers.find(&cover);
        return it == covers.end() ? nullptr : it->second;
    }
    PadlockObject* padlockObject(const EnginePadlock& padlock) const override {
        auto it = padlocks.find(&padlock);
        return it == padlocks.end() ? nullptr : it->second;
    }
    std::map<const Cover*, FieldObject*> covers;
    std::map<const EnginePadlock*, PadlockObject*> padlocks;
};

class ChipObjectTest : public ChipFieldTest {
protected:
    // Boards are locals of the test bodies and are already destroyed when this runs, so the field
    // must not keep pointing at their engines while the fixture is taken down.
    void TearDown() override { field().engine = nullptr; }

    // The limits the object eases to, once it has had the time to reach them.
    struct Wobble {
        // Offsets are signed: left and top are zero or negative, right and bottom zero or
        // positive. A free chip reads -20, -20, 20, 20.
        double left, top, right, bottom, height;
        bool bounded;
        int32_t layer;
    };
    // This is not a plain read: it advances the object by one second first, so calling it moves
    // the easing on. That second is enough for the limits to land exactly on their targets, which
    // lets the tests compare them with EXPECT_EQ.
    static Wobble Settled(ChipObject& object) {
        object.update(1);
        const FieldObject::Limits& offset = object.currentMaxOffset();
        return Wobble{offset.left,
                      offset.top,
                      offset.right,
                      offset.bottom,
                      object.currentMaxHeight(),
                      object.view()->bounded(),
                      object.view()->sortLayer()};
    }

    PadlockStandIns padlocks;
    NotingCover coverA;
    NotingCover coverB;
};

TEST_F(ChipObjectTest, ALandingPlaysTheFallEffectFromFiftyPixelsASecondWhileAlive) {
    struct Case {
        double velocity;
        bool alive;
        const char* launched;
    };
    // The threshold is inclusive: 50 plays, 49.9 does not. NaN compares false with any number and
    // so stays silent, and a chip that has dropped its references is silent even at 50.
    const Case cases[] = {
        {50, true, "ChipFall/1"},  {49.9, true, ""}, {50.0001, true, "ChipFall/1"},
        {400, true, "ChipFall/1"}, {50, false, ""},  {NAN, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.velocity);
        ChipObject& object = chip();
        // Both the engine and the visual side let go of the chip here; that is what the case table
        // calls not alive.
        if (!c.alive) {
            object.onEngineDropsRef();
            object.onVisualDropsRef();
        }
        // Cleared after the setup, so that the list compared below holds the effects of the two
        // landings alone.
        clearLaunched();
        // The flag differs between the two calls while the expected effect is the same, so 50 must
        // give "ChipFall/1,ChipFall/1".
        object.onBounce(true, c.velocity);
        object.onBounce(false, c.velocity);
        const std::string once = c.launched;
        EXPECT_EQ(launched(), once.empty() ? "" : once + "," + once)
            << "every landing of a fall plays it again";
        field().removeObject(object);
    }
}

TEST_F(ChipObjectTest, TheFirstGumAndTheLastUngumRunTheirEffects) {
    struct Case {
        const char* steps;  // g gum, u ungum, G gum "GumSlow", U ungum "UngumSlow"
        const char* launched;
        int32_t gummed;
    };
    // Effects run when the count leaves zero and when it comes back to it. In "guug" the count
    // goes 1, 0, 0 (refused), 1, which gives gum, ungum, nothing, gum.
    const Case cases[] = {
        {"g", "GumChipInstant/1", 1},
        {"gg", "GumChipInstant/1", 2},
        {"ggu", "GumChipInstant/1", 1},
        {"gguu", "GumChipInstant/1,UngumChipInstant/1", 0},
        {"GU", "GumSlow/1,UngumSlow/1", 0},
        {"gU", "GumChipInstant/1,UngumSlow/1", 0},
        // An ungum of a chip that is not gummed is refused, so the next gum still shows.
        {"ug", "GumChipInstant/1", 1},
        {"guug", "GumChipInstant/1,UngumChipInstant/1,GumChipInstant/1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        ChipObject& object = chip();
        clearLaunched();
        // One letter is one call, up to the terminating zero. Any letter other than g, u and G
        // falls to the default branch and counts as the slow ungum.
        for (const char* step = c.steps; *step != 0; ++step) {
            switch (*step) {
                case 'g':
                    object.gum();
                    break;
                case 'u':
                    object.ungum();
                    break;
                case 'G':
                    object.gum("GumSlow");
                    break;
                default:
                    object.ungum("UngumSlow");
                    break;
            }
        }
        EXPECT_EQ(launched(), c.launched);
        // The count does not go below zero: "ug" ends at 1, where a plain decrement and increment
        // would end at 0.
        EXPECT_EQ(object.gummed, c.gummed);
        field().removeObject(object);
    }
}

TEST_F(ChipObjectTest, AnUngumOfAChipThatIsNotGummedIsRefusedWithAWarning) {
    ChipObject& object = chip();
    testing_support::LogCapture log;
    object.ungum();
    // This is a copy of the warnings so far and will not grow, which is why the log is asked again
    // after the tile update.
    const auto warnings = log.at("warning");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].text, "Ungum of a chip that is not gummed (match3::SimpleChipObject)");
    EXPECT_EQ(object.gummed, 0);
    // No test board is attached here, so the update has no cell to look at; it reports the class
    // and the tile and returns.
    object.updateTile(0, 0);
    ASSERT_EQ(log.at("warning").size(), 2u);
    EXPECT_EQ(log.at("warning")[1].text,
              "Tile update of match3::SimpleChipObject at 0x0 without an engine");
}

// Padlocks win over covers, covers over the free limits, and each plate keeps its own side
// within PlatedMaxOffset (20, 10 and 6 px; heights 0.3 and 0.1).
TEST_F(ChipObjectTest, WobbleLimitsFollowPadlocksCoversAndPlates) {
    struct Case {
        const char* name;
        int covers;
        int padlocks;
        const char* plates;  // directives for the cell 1,1
        Wobble expected;
    };
    // The tightest limit wins on each side. With a cover and plates on the right and bottom, the
    // cover narrows every side to 10 and the height to 0.1, then the plates narrow their two sides
    // to 6, giving -10, -10, 6, 6. A plate on the left of cell 1,2 lies on the border shared with
    // 1,1, so it limits the right side of the chip there.
    const Case cases[] = {
        {"free", 0, 0, "", {-20, -20, 20, 20, 0.3, false, SortLayer::Chip}},
        {"one cover", 1, 0, "", {-10, -10, 10, 10, 0.1, true, SortLayer::ChipUnderCover}},
        {"two covers", 2, 0, "", {-10, -10, 10, 10, 0.1, true, SortLayer::ChipUnderCover}},
        {"padlock", 0, 1, "", {0, 0, 0, 0, 0, true, SortLayer::ChipUnderCover}},
        {"padlock over covers", 2, 2, "", {0, 0, 0, 0, 0, true, SortLayer::ChipUnderCover}},
        {"left plate", 0, 0, "plate 1,1 left", {-6, -20, 20, 20, 0.3, false, SortLayer::Chip}},
        {"top plate", 0, 0, "plate 1,1 top", {-20, -6, 20, 20, 0.3, false, SortLayer::Chip}},
        {"plates right and bottom under a cover",
         1,
         0,
         "plate 1,1 right\nplate 1,1 bottom",
         {-10, -10, 6, 6, 0.1, true, SortLayer::ChipUnderCover}},
        {"plate on the neighbour's side",
         0,
         0,
         "plate 1,2 left",
         {-20, -20, 6, 20, 0.3, false, SortLayer::Chip}},
        {"plates everywhere and a padlock",
         0,
         1,
         "plate 1,1 left\nplate 1,1 right\nplate 1,1 top\nplate 1,1 bottom",
         {0, 0, 0, 0, 0, true, SortLayer::ChipUnderCover}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The three rows make a 3 by 3 board of plain cells, and the plate directives follow on
        // their own lines. An empty directive string leaves a board without plates.
        testing::AsciiBoard board(std::string(". . .\n. . .\n. . .\n") + c.plates);
        field().engine = &board.engine;
        ChipObject& object = chip();
        // The tile update has to come before the covers are applied: it detaches covers that are
        // not on the cell, and these covers are given by hand.
        object.updateTile(1, 1);
        NotingCover* covers[] = {&coverA, &coverB};
        for (int i = 0; i < c.covers; ++i)
            object.applyCover(*covers[i]);
        for (int i = 0; i < c.padlocks; ++i)
            object.addPadlock(padlocks[static_cast<size_t>(i)]);
        const Wobble got = Settled(object);
        EXPECT_EQ(got.left, c.expected.left);
        EXPECT_EQ(got.top, c.expected.top);
        EXPECT_EQ(got.right, c.expected.right);
        EXPECT_EQ(got.bottom, c.expected.bottom);
        EXPECT_EQ(got.height, c.expected.height);
        EXPECT_EQ(got.bounded, c.expected.bounded);
        EXPECT_EQ(got.layer, c.expected.layer);
        // The chip leaves and the engine pointer is cleared inside the loop, because the board
        // dies at the end of this iteration and the shared covers are attached again in the next.
        field().removeObject(object);
        field().engine = nullptr;
    }
}

TEST_F(ChipObjectTest, APlateThatGoesRestoresItsSideAtTheNextTileUpdate) {
    testing::AsciiBoard board(". . .\n. . .\n. . .\nplate 1,1 left\nplate 1,1 bottom");
    field().engine = &board.engine;
    ChipObject& object = chip();
    object.updateTile(1, 1);
    // The mask holds one bit for each plated side, here two bits combined.
    EXPECT_EQ(object.plateMask(), Side::Left.bit | Side::Bottom.bit);
    EXPECT_EQ(Settled(object).left, -6);
    EngineBorder* left = board.field.getAnyBorder(1, 1, Side::Left);
    // The plate is fetched while the border still holds it. Putting null on the border takes it
    // off the board, and the test then disposes it itself.
    Plate* plate = left->plate();
    left->putPlate(board.field, nullptr);
    plate->dispose();
    EXPECT_EQ(Settled(object).left, -6) << "nothing changes before the tile update";
    object.updateTile(1, 1);
    EXPECT_EQ(object.plateMask(), Side::Bottom.bit);
    const Wobble got = Settled(object);
    EXPECT_EQ(got.left, -20);
    EXPECT_EQ(got.bottom, 6);
    // The left border of 1,1 is also the right border of 1,0, but its plate is gone by now, and
    // the bottom plate belongs to 1,1. That leaves the new cell with an empty mask.
    object.updateTile(1, 0);
    EXPECT_EQ(object.plateMask(), 0u) << "the chip moved to a cell without plates";
    EXPECT_EQ(Settled(object).bottom, 20);
}

// The padlock renderer and every tile update may hand a padlock again: the count stays the
// number of distinct padlocks over the cell.
TEST_F(ChipObjectTest, PadlocksAreCountedOncePerPadlockOverTheCell) {
    testing::AsciiBoard board(". . .\n. . .\n. . .\n");
    field().engine = &board.engine;
    CoverPadlock* cover = CoverPadlock::Make(board.field);
    cover->padlocks = {const_cast<EnginePadlock*>(padlocks.engine(0)),
                       const_cast<EnginePadlock*>(padlocks.engine(1)),
                       const_cast<EnginePadlock*>(padlocks.engine(2))};
    board.cell(1, 1)->putCover(board.field, cover);
    MapLookup lookup;
    // The third padlock has no object loaded: it is not counted.
    lookup.padlocks = {{padlocks.engine(0), padlocks[0]}, {padlocks.engine(1), padlocks[1]}};
    // The factory gives the chip the lookup its tile updates will use, so the lookup must outlive
    // them. The chip joins the field in a separate step.
    ChipObject* object = ChipFactory::createChipFromLook(ChipLook{}, &lookup);
    field().addObject(*object);
    // Padlock 0 arrives twice by hand and again with the tile updates, padlock 1 with the updates
    // alone, and padlock 2 resolves to null. The distinct objects number two, whatever the number
    // of calls.
    object->addPadlock(padlocks[0]);
    object->addPadlock(padlocks[0]);
    for (int i = 0; i < 3; ++i)
        object->updateTile(1, 1);
    EXPECT_EQ(object->padlocks(), 2);
    object->removePadlock(padlocks[0]);
    object->removePadlock(padlocks[0]);
    EXPECT_EQ(object->padlocks(), 1) << "a padlock taken away twice counts off once";
    EXPECT_TRUE(Settled(*object).bounded);
    object->removePadlock(padlocks[1]);
    EXPECT_EQ(object->padlocks(), 0);
    const Wobble free = Settled(*object);
    EXPECT_FALSE(free.bounded);
    EXPECT_EQ(free.right, 20);
    // The chip goes back to the pool with a padlock still on it, so the zero count below shows
    // that the state was reset and not merely empty already.
    object->addPadlock(padlocks[3]);
    field().removeObject(*object);
    ChipObject& reused = chip();
    EXPECT_EQ(reused.padlocks(), 0) << "an object from the pool holds no padlock";
    // The list holds addresses without real padlocks behind them, so it is emptied before the
    // board and its cover are destroyed.
    cover->padlocks.clear();
}

TEST_F(ChipObjectTest, ATileUpdateAttachesTheCellsCoversAndDetachesTheOthers) {
    testing::AsciiBoard board(". . .\n. . .\n. . .\n");
    field().engine = &board.engine;
    CoverBound* honey = CoverBound::Make(board.field, CoverBound::TYPE_HONEY, 0, false);
    board.cell(1, 1)->putCover(board.field, honey);
    MapLookup lookup;
    lookup.covers = {{honey, &coverA}};
    ChipObject* object = ChipFactory::createChipFromLook(ChipLook{}, &lookup);
    field().addObject(*object);
    // This cover is not on cell 1,1, so the first tile update detaches it. The null at the end of
    // its attachment notes is that detachment.
    object->applyCover(coverB);
    object->updateTile(1, 1);
    // Repeating the update for the same cell must change nothing: coverA still shows a single
    // attachment.
    object->updateTile(1, 1);
    EXPECT_EQ(object->covers(), std::vector<CellLayerObject*>{&coverA});
    EXPECT_EQ(coverA.attachments, std::vector<ChipObject*>{object}) << "attached once";
    EXPECT_EQ(coverB.attachments, (std::vector<ChipObject*>{object, nullptr}));
    EXPECT_TRUE(Settled(*object).bounded);
    object->updateTile(0, 0);
    EXPECT_TRUE(object->covers().empty()) << "the chip moved to a cell without covers";
    EXPECT_FALSE(Settled(*object).bounded);
}

TEST_F(ChipObjectTest, CoversAttachOnceAndADisposedCoverLeavesTheChip) {
    ChipObject& object = chip();
    object.applyCover(coverA);
    object.applyCover(coverA);
    EXPECT_EQ(coverA.attachments.size(), 1u);
    object.removeCover(coverB);
    EXPECT_TRUE(coverB.attachments.empty()) << "a cover not attached is left alone";
    object.applyCover(coverB);
    // Disposing the cover, without a removeCover call, must be enough for the chip to drop it from
    // its list.
    coverA.dispose();
    EXPECT_EQ(object.covers(), std::vector<CellLayerObject*>{&coverB});
    EXPECT_TRUE(Settled(object).bounded);
    object.removeCover(coverB);
    const Wobble free = Settled(object);
    EXPECT_FALSE(free.bounded);
    EXPECT_EQ(free.height, 0.3);
}

TEST_F(ChipObjectTest, TransferredCoversArriveOnceEach) {
    ChipObject& from = chip();
    ChipObject& to = chip();
    from.applyCover(coverA);
    from.applyCover(coverB);
    // Both chips now hold coverB, the case in which a transfer could list it twice on the target
    // or leave it detached.
    to.applyCover(coverB);
    from.transferCovers(to);
    EXPECT_TRUE(from.covers().empty());
    EXPECT_EQ(to.covers(), (std::vector<CellLayerObject*>{&coverB, &coverA}));
    EXPECT_EQ(coverA.attachedChip(), &to);
    EXPECT_EQ(coverB.attachedChip(), &to) << "the cover both held still rides on the target";
    // The notes read: attached to the source, attached to the target, released by the source,
    // attached to the target again. Without that last step the cover would end up detached
    // although the target still lists it. In the target's list coverB keeps its place and coverA
    // is appended.
    EXPECT_EQ(coverB.attachments, (std::vector<ChipObject*>{&from, &to, nullptr, &to}));
    EXPECT_FALSE(Settled(from).bounded);
    EXPECT_TRUE(Settled(to).bounded);
}

// Notes the primary view changes it hears, by object.
class ViewChanges final : public IFieldObjectListener {
public:
    void onDisposed(FieldObject&) override {}
    void onTagNotified(FieldObject&, const std::string& tag, const std::string& action) override {
        notes.push_back(tag + " " + action);
    }
    // The word "new" means that the object already returns the new view as its primary view while
    // the listener is being called; "stale" means it would still return another one. The view must
    // therefore be switched before listeners are told.
    void onPrimaryViewChanged(FieldObject& object, ObjectView*, ObjectView* newView) override {
        notes.push_back(std::string(&object == first ? "first" : "other") +
                        (newView == object.primaryView() ? " new" : " stale"));
    }
    // While this stays null, view changes are noted as "other". The tag test leaves it so, since
    // it looks at tags alone.
    FieldObject* first = nullptr;
    std::vector<std::string> notes;
};

TEST_F(ChipObjectTest, SwappedViewsKeepEachObjectsPlaceInTheDrawOrder) {
    ChipObject& a = chip(ChipLook{ChipLook::Kind::Normal, &Color::Red, false, 0});
    ChipObject& b = chip(ChipLook{ChipLook::Kind::Normal, &Color::Blue, false, 0});
    ChipObject& c = chip(ChipLook{ChipLook::Kind::Omni, nullptr, false, 0});
    c.bringToBackground();
    a.applyCover(coverA);
    ChipView* oldA = a.view();
    ChipView* oldC = c.view();
    ViewChanges changes;
    changes.first = &a;
    a.listen(changes);
    c.listen(changes);
    auto order = [&] {
        std::vector<const ObjectView*> views;
        for (const auto& drawn : harness.frame())
            views.push_back(drawn.view);
        return views;
    };
    // A step of zero seconds lets the field place and sort its views without moving any clock.
    harness.step(0);
    const std::vector<const ObjectView*> before = order();
    ASSERT_EQ(before, (std::vector<const ObjectView*>{oldA, oldC, b.view()}))
        << "the covered chip under the others, the omni chip behind the blue one";
    a.swapViewWith(c);
    EXPECT_EQ(a.view(), oldC);
    EXPECT_EQ(c.view(), oldA);
    // Chip c, the argument of the swap, is told first and a second. Both notes say "new", so each
    // chip already had its new view when it was told.
    EXPECT_EQ(changes.notes, (std::vector<std::string>{"other new", "first new"}));
    EXPECT_TRUE(a.view()->bounded()) << "the limits follow the object, not the view";
    EXPECT_FALSE(c.view()->bounded());
    harness.step(0);
    // The positions stay with the objects: a is still drawn first, now through c's old view, and c
    // second through a's old view.
    EXPECT_EQ(order(), (std::vector<const ObjectView*>{oldC, oldA, b.view()}));
    EXPECT_EQ(a.view()->token(), a.orderToken());
    EXPECT_EQ(c.view()->token(), c.orderToken());
    // Colour travels with the view, unlike the limits and the draw order: a now shows the omni
    // look without a colour, and c reports red.
    EXPECT_EQ(a.getColor(), nullptr);
    EXPECT_EQ(c.getColor(), &Color::Red);
    // The listener is a local and goes before the field does, so both chips must forget it here.
    a.unlisten(changes);
    c.unlisten(changes);
}

TEST_F(ChipObjectTest, OmniAndTintChipsShowTheirIdleEffectExceptWhileActivated) {
    struct Case {
        ChipLook look;
        const char* launched;
    };
    // The repeated idle effect comes from deactivate, which starts it again. A normal chip has no
    // idle effect, so its list holds just the activation.
    const Case cases[] = {
        {{ChipLook::Kind::Omni, nullptr, false, 0}, "OmniPassive/1,ActivateOmni/1,OmniPassive/1"},
        {{ChipLook::Kind::Tint, &Color::Green, true, 0},
         "TintPassive/1,ActivateOmni/1,TintPassive/1"},
        {{ChipLook::Kind::Normal, &Color::Green, false, 0}, "ActivateOmni/1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.launched);
        // Cleared before the chip is made, unlike in the tests above, because an omni or tint chip
        // starts its idle effect on creation and that launch is part of the expected list.
        clearLaunched();
        ChipObject& object = chip(c.look);
        kestrel::FXWrap* idle = object.passiveFX();
        EXPECT_EQ(idle != nullptr, c.look.kind != ChipLook::Kind::Normal);
        kestrel::FXWrap* activation = object.runFX("ActivateOmni");
        // The chip takes the running effect as its activation and gives up its idle effect, so
        // passiveFX is null from here until deactivate.
        object.activate(activation);
        EXPECT_EQ(object.passiveFX(), nullptr);
        EXPECT_EQ(object.activatedFX(), activation);
        object.deactivate();
        EXPECT_EQ(object.activatedFX(), nullptr);
        EXPECT_EQ(launched(), c.launched);
        field().removeObject(object);
    }
}

// Every effect of the rig lasts one second: effects that end by themselves are forgotten, so
// that a later deactivate or removal does not finish them again.
TEST_F(ChipObjectTest, EffectsThatEndByThemselvesAreForgotten) {
    ChipObject& object = chip(ChipLook{ChipLook::Kind::Omni, nullptr, false, 0});
    ASSERT_NE(object.passiveFX(), nullptr);
    // One and a half seconds outlast a one-second effect, so it ends without any call on the chip,
    // and the chip's pointer to it must become null.
    harness.step(1.5);
    EXPECT_EQ(object.passiveFX(), nullptr);
    object.activate(object.runFX("ActivateOmni"));
    ASSERT_NE(object.activatedFX(), nullptr);
    harness.step(1.5);
    EXPECT_EQ(object.activatedFX(), nullptr);
    clearLaunched();
    object.deactivate();
    EXPECT_EQ(launched(), "OmniPassive/1");
    field().removeObject(object);
    EXPECT_EQ(field().fxList.size(), 0u);
}

// The bubble runs on the frame time the field gives the chip: half of it a frame.
TEST_F(ChipObjectTest, TheFieldsFramesRunTheBubbleClockOfTheView) {
    // The source is set up before the chip is made, because the view takes its starting phase,
    // 0.25, from it.
    kestrel::testing::SequenceRandom random({0.25});
    ChipObject& object = chip(ChipLook{ChipLook::Kind::Omni, nullptr, true, 0});
    auto* view = dynamic_cast<ChipViewMundane*>(object.view());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->phase(), 0.25);
    harness.step(0.5);
    harness.step(0.25);
    // Half of each frame's time is added to the starting phase: 0.25 + 0.5 × 0.5 + 0.25 × 0.5 =
    // 0.625.
    EXPECT_DOUBLE_EQ(view->phase(), 0.625);
}

// The picture is stretched first, then placed by the view and container transforms.
TEST_F(ChipObjectTest, TheViewIsDrawnStretchedInsideTheObjectsTransforms) {
    ChipObject& object = chip();
    object.placeAtPosition(100, 50);
    object.containerTransform()->scaleX.setBase(2);
    object.containerTransform()->angle.setBase(90);
    object.containerTransform()->alpha.setBase(0.5);
    object.viewTransform()->alpha.setBase(0.8);
    // The constructor takes two rows of three with the translation last in each, so the 3 in fifth
    // place is the vertical scale. The frame's matrix below is ordered differently: four linear
    // terms first, then the translation.
    object.movement.stretchMatrix() = kestrel::Matrix2D(1, 0, 0, 0, 3, 0);
    harness.step(0);
    const auto frame = harness.frame();
    ASSERT_EQ(frame.size(), 1u);
    // (x, y) goes to (x, 3y), then to (2x, 3y), turned a quarter: (-3y, 2x), then moved.
    const double expected[6] = {0, -3, 2, 0, 100, 50};
    // A quarter turn computed in floating point leaves tiny remainders where zeros are expected,
    // hence a tolerance instead of exact equality.
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(frame[0].matrix[k], expected[k], 1e-12) << k;
    // The alphas of the two transforms multiply: 0.5 × 0.8 = 0.4.
    EXPECT_DOUBLE_EQ(frame[0].alpha, 0.4);
}

// A chip at rest keeps its drawn placement from frame to frame; whatever changes an input of
// it (either transform, a layer's value, the stretch, the limits, the view itself, or what
// another hand wrote into the view) is drawn at the next frame.
TEST_F(ChipObjectTest, AChangedInputIsDrawnAtTheNextFrame) {
    struct Case {
        const char* name;
        // A plain function pointer holds lambdas without captures, so whatever a case may touch is
        // passed in as a parameter.
        void (*change)(ChipObject& object, ChipObject& other, kestrel::NumberLayer*& layer,
                       NotingCover& cover);
    };
    const Case cases[] = {
        {"container moved", [](ChipObject& o, ChipObject&, kestrel::NumberLayer*&,
                               NotingCover&) { o.containerTransform()->x.setBase(40); }},
        {"container fade layer", [](ChipObject&, ChipObject&, kestrel::NumberLayer*& layer,
                                    NotingCover&) { layer->setValue(0.25); }},
        {"view turned", [](ChipObject& o, ChipObject&, kestrel::NumberLayer*&,
                           NotingCover&) { o.viewTransform()->angle.setBase(30); }},
        {"view raised", [](ChipObject& o, ChipObject&, kestrel::NumberLayer*&,
                           NotingCover&) { o.viewTransform()->z.setBase(5); }},
        {"stretched",
         [](ChipObject& o, ChipObject&, kestrel::NumberLayer*&, NotingCover&) {
             o.movement.stretchMatrix() = kestrel::Matrix2D(1.5, 0, 0, 0, 0.5, 0);
         }},
        {"limits eased under a cover",
         [](ChipObject& o, ChipObject&, kestrel::NumberLayer*&, NotingCover& cover) {
             o.applyCover(cover);
             // A millisecond only starts the easing towards the cover's limits. The placement must
             // follow these half-way values too, not just the settled ones.
             o.update(0.001);
         }},
        {"view matrix overwritten",
         [](ChipObject& o, ChipObject&, kestrel::NumberLayer*&, NotingCover&) {
             o.view()->matrix() = kestrel::Matrix2D(3, 0, 0, 0, 3, 0);
         }},
        {"view alpha overwritten", [](ChipObject& o, ChipObject&, kestrel::NumberLayer*&,
                                      NotingCover&) { o.view()->setAlpha(0.125); }},
        {"views swapped", [](ChipObject& o, ChipObject& other, kestrel::NumberLayer*&,
                             NotingCover&) { o.swapViewWith(other); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChipObject& object = chip();
        ChipObject& other = chip();
        object.placeAtPosition(100, 50);
        // The second chip stands elsewhere, so after a swap its view carries a visibly wrong
        // placement until the next frame corrects it.
        other.placeAtPosition(300, 50);
        // An offset the soft limits act on, and a fade layer a case may move.
        object.viewTransform()->x.setBase(7);
        kestrel::NumberLayer* layer =
            object.containerTransform()->alpha.makeLayer(kestrel::NumberLayer::OP_MUL, 0.5, 1);
        // Half a second and then an empty step bring the chip to rest, so that the change under
        // test is what alters the next frame.
        harness.step(0.5);
        harness.step(0);
        c.change(object, other, layer, coverA);
        // What the view would show if the frame left it alone.
        const kestrel::Matrix2D stale = object.view()->matrix();
        const double staleAlpha = object.view()->alpha();
        harness.step(0);
        kestrel::Matrix2D placed;
        // The expected placement is worked out afresh from the object's transforms, with the
        // stretch appended so that it acts on the picture first. The view must match it exactly,
        // without tolerance.
        object.getConcatenatedMatrix(placed);
        kestrel::Matrix2D expected;
        placed.append(object.movement.stretch(), expected);
        const kestrel::Matrix2D& drawn = object.view()->matrix();
        const double got[6] = {drawn.a, drawn.b, drawn.c, drawn.d, drawn.tx, drawn.ty};
        const double want[6] = {expected.a, expected.b,  expected.c,
                                expected.d, expected.tx, expected.ty};
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(got[k], want[k]) << k;
        EXPECT_EQ(object.view()->alpha(), object.concatenatedAlpha());
        const double left[6] = {stale.a, stale.b, stale.c, stale.d, stale.tx, stale.ty};
        // Guards against a case that proves nothing: if the view had already matched the expected
        // matrix and alpha before the frame, a frame that skipped the change would pass as well.
        EXPECT_TRUE(!std::equal(left, left + 6, want) || staleAlpha != object.view()->alpha())
            << "the case changes nothing drawn";
        // Removed objects return to a pool, so the fade set up for this case is undone before they
        // go.
        layer->freeze();
        object.containerTransform()->alpha.reset(1);
        field().removeObject(object);
        field().removeObject(other);
    }
}

TEST_F(ChipObjectTest, DeactivateSendsTheStopTagEvenWithoutAnActivation) {
    ChipObject& object = chip();
    ViewChanges tags;
    object.listen(tags);
    object.deactivate();
    EXPECT_EQ(tags.notes, std::vector<std::string>{"activated stop"});
    object.unlisten(tags);
}

TEST_F(ChipObjectTest, APlainChipHasNoIdleNudgeAndEndsItsEffectsWhenRemoved) {
    ChipObject& object = chip(ChipLook{ChipLook::Kind::Omni, nullptr, false, 0});
    // The absence of a nudge is reported as NaN, which is unequal even to itself, so it has to be
    // tested with isnan.
    EXPECT_TRUE(std::isnan(object.nudge()));
    object.added_to_score = true;
    object.onApplyHitBegin();
    EXPECT_FALSE(object.added_to_score);
    // Match locks are counted, not a flag: two locks and one unlock leave one.
    object.lockForMatch();
    object.lockForMatch();
    object.unlockForMatch();
    EXPECT_EQ(object.matchLocks(), 1);
    object.applyCover(coverA);
    object.placeAtPosition(30, 40);
    ChipObject& heir = chip();
    heir.inheritFrom(object);
    EXPECT_EQ(heir.x(), 30);
    EXPECT_EQ(heir.y(), 40);
    // Removal has to release the cover and end the idle effect. The heir is still on the field but
    // runs no effect of its own, so the field's effect list must be empty.
    field().removeObject(object);
    EXPECT_EQ(coverA.attachedChip(), nullptr) << "the cover let go of the chip when it went";
    EXPECT_EQ(field().fxList.size(), 0u) << "the idle effect ended with the object";
#if !defined(GEMVALE_ASAN)
    // Sanitizer builds report the call itself: the pooled object is poisoned.
    EXPECT_THROW(object.dispose(), kestrel::Error) << "already back in its pool";
#endif
}

}  // namespace
}  // namespace match3
