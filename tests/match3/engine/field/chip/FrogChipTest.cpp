/*
 * Tests how a frog loses layers or is removed, how it reacts to colours, how it is saved, and how
 * it gets its colour and level on import and generation. A shared rig puts one frog in a cell and
 * catches the goal events its field raises, and hits are scheduled at ticks so that the protection
 * after a lost layer can be measured. Levels count from zero throughout: a frog of level 2 has
 * three layers.
 */
#include "match3/engine/field/chip/FrogChip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/ColorSet.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/chip/ChipSnapshot.h"
#include "match3/engine/field/generator/sequence/GeneratorParser.h"
#include "match3/engine/field/generator/sequence/GeneratorProducer.h"
#include "match3/engine/field/import/LevelImporter.h"
#include "match3/engine/goal/GoalEventDispatcher.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/engine/support/PieceRig.h"
#include "match3/level/Color.h"
#include "match3/level/chip/ChipFrog.h"
#include "match3/level/chip/ChipTemplate.h"
#include "random/JavaLCG.h"

using namespace match3;
using namespace match3::testing;

namespace {

using Lines = std::vector<std::string>;

// The chip goal events raised through the field, as "goal <type> <description>".
struct ChipGoals : IGoalEventSink {
    void onCoverGoalEvent(const GoalEventType&, Cover*, const Cover*) override {}
    void onTileGoalEvent(const GoalEventType&, Tile*) override {}
    void onPlateGoalEvent(const GoalEventType&, Plate*) override {}
    void onChipGoalEvent(const GoalEventType& type, Chip* chip) override {
        // The text joins the goal type and the chip's description, for example "goal chip_destroy
        // frog".
        texts.push_back("goal " + std::string(type.id) + " " + chip->getDescription());
    }
    Lines texts;
};

// A rig with one frog at row 0, column 1, the cell that hitAt strikes.
struct FrogRig : PieceRig {
    ChipGoals chipGoals;
    FrogChip* frog;
    FrogRig(int32_t level, int32_t colorSlot) {
        // The field keeps a plain pointer to this rig's own member, so the rig must not be copied
        // or moved while the sink is set.
        field.goalWatcher().sink = &chipGoals;
        frog = FrogChip::Make(field, 0, level);
        frog->colorize(engine.colors().atIndex(colorSlot));
        cell(0, 1).putChip(field, frog);
    }
    // A hit of the source and colour mask with a tag of its own, at the tick.
    void hitAt(int32_t tick, int32_t source, int32_t mask = 0, int32_t flags = 0) {
        // The arguments are captured by value because the action runs long after hitAt has
        // returned. The tick doubles as the tag, so hits at 100 and 200 are never taken for the
        // same one.
        at(tick, [this, source, mask, flags, tick] {
            HitSource* h = HitSource::Make(source, mask, tick, flags, &cell(0, 1));
            field.doSingleCellHit(&cell(0, 1), h);
            // The maker of a hit disposes of it once the field has applied it.
            h->dispose();
        });
    }
};

// Runs each case on a new rig and compares the frog just after the last hit.
TEST(FrogChipTest, HitsTakeLayersOrRemoveItByTheirKind) {
    const int32_t protection = gameConstants().FrogProtectionTime;
    const int32_t red = 1;
    struct Case {
        const char* name;
        int32_t level;
        std::vector<int32_t> ticks;
        int32_t source;
        int32_t maskSlot;  // -1: no colour
        int32_t flags;
        int32_t levelAfter;  // -1: removed
    };
    // Three bombs spaced by the protection time take level 2 to 1, to 0, and then remove the frog.
    // At 100, 200 and 300 only the first counts, as the other two fall inside the protection it
    // started, so level 1 remains. A match, a swap match, a destroying hit or a splash of the
    // frog's colour removes it whatever its level, while a splash of another colour takes one
    // layer, from 2 to 1.
    const Case cases[] = {
        {"three bombs apart",
         2,
         {100, 100 + protection, 100 + 2 * protection},
         HitSource::ID_BOMB,
         -1,
         0,
         -1},
        {"three bombs within the protection", 2, {100, 200, 300}, HitSource::ID_BOMB, -1, 0, 1},
        {"a match of its colour", 3, {100}, HitSource::ID_MATCH, -1, 0, -1},
        {"a swap match", 3, {100}, HitSource::ID_SWAP_MATCH, -1, 0, -1},
        {"a destroying hit", 4, {100}, HitSource::ID_LINE_ARROW, -1, HitSource::FLAG_DESTROY, -1},
        {"a splash of its colour", 2, {100}, HitSource::ID_SUPERCHARGE_SPLASH, red, 0, -1},
        {"a splash of another colour", 2, {100}, HitSource::ID_SUPERCHARGE_SPLASH, 2, 0, 1},
        {"an arrow on the last layer", 0, {100}, HitSource::ID_LINE_ARROW, -1, 0, -1},
    };
    for (const Case& c : cases) {
        FrogRig rig(c.level, red);
        const int32_t mask =
            c.maskSlot < 0 ? 0 : rig.engine.colors().atIndex(c.maskSlot)->colorMask;
        for (int32_t tick : c.ticks)
            rig.hitAt(tick, c.source, mask, c.flags);
        // Running one tick past the last hit lets that hit take effect without letting the destroy
        // time pass.
        rig.runUntil(c.ticks.back() + 1);
        const int32_t last = c.ticks.back();
        if (c.levelAfter < 0) {
            EXPECT_TRUE(rig.frog->isDecaying()) << c.name;
            EXPECT_EQ(rig.cell(0, 1).releaseTimestamp, last + rig.constants.FrogDestroyTime)
                << c.name;
            // Removal raises a single goal however many layers the frog still had.
            EXPECT_EQ(rig.chipGoals.texts, (Lines{"goal chip_destroy frog"})) << c.name;
        } else {
            EXPECT_FALSE(rig.frog->isDecaying()) << c.name;
            EXPECT_EQ(rig.frog->level, c.levelAfter) << c.name;
            // getLevels counts layers, one more than the zero-based level.
            EXPECT_EQ(rig.frog->getLevels(), c.levelAfter + 1) << c.name;
            EXPECT_TRUE(rig.chipGoals.texts.empty()) << "a lost layer counts for no goal";
        }
        // The sink is a member of FrogRig and is destroyed before the PieceRig base that owns the
        // field, so it is detached first.
        rig.field.goalWatcher().sink = nullptr;
    }
}

TEST(FrogChipTest, ALostLayerIsReportedAndProtectsTheFrog) {
    FrogRig rig(1, 0);
    rig.hitAt(100, HitSource::ID_LINE_ARROW);
    rig.runUntil(101);
    // The protection runs from the tick of the hit that took the layer.
    EXPECT_EQ(rig.frog->protectionEndTimestamp, 100 + rig.constants.FrogProtectionTime);
    Lines lines;
    for (const std::string& l : rig.listener.lines()) {
        // Only reports that name a frog are kept, which lets the comparison below also prove that
        // the layer loss is reported exactly once.
        if (l.find("Frog") != std::string::npos)
            lines.push_back(l);
    }
    EXPECT_EQ(lines, (Lines{"140 onChipFrogLevelDestroy(FrogChip#1)"}));
}

TEST(FrogChipTest, ItRespondsToNearMatchesOfItsColourAndNeverMatches) {
    FrogRig rig(2, 3);
    EngineColor* own = rig.engine.colors().atIndex(3);
    EXPECT_TRUE(rig.frog->willRespondToNearMatch(own));
    // A near match without a colour counts as well; only a different colour is refused.
    EXPECT_TRUE(rig.frog->willRespondToNearMatch(nullptr));
    EXPECT_FALSE(rig.frog->willRespondToNearMatch(rig.engine.colors().atIndex(4)));
    EXPECT_TRUE(rig.frog->willRespondToSuperchargeSplash(0));
    // The frog keeps its colour in its own field and answers null here, which is why it can't take
    // part in a match.
    EXPECT_EQ(rig.frog->getColor(), nullptr) << "its colour is not a match colour";
    EXPECT_TRUE(rig.frog->isBadGuy());
    EXPECT_TRUE(rig.frog->canSwap());
    EXPECT_EQ(rig.frog->willAcceptChocolate(), 0);
}

TEST(FrogChipTest, ASnapshotKeepsColourLevelAndTrait) {
    PieceRig rig;
    // Trait 0 is the default and is left out of the saved keys, yet must come back as 0; trait 3
    // is written and read back.
    for (int32_t trait : {0, 3}) {
        FrogChip* frog = FrogChip::Make(rig.field, trait, 2);
        frog->colorize(rig.engine.colors().atIndex(5));
        EXPECT_EQ(savedKeys(*frog),
                  trait == 0 ? R"({"color":5,"level":2})" : R"({"color":5,"level":2,"trait":3})");
        Chip* back = roundTrip(rig.engine, *frog);
        auto* copy = dynamic_cast<FrogChip*>(back);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->trait, trait);
        EXPECT_EQ(copy->level, 2);
        EXPECT_EQ(copy->color, rig.engine.colors().atIndex(5));
        // Neither chip was put in a cell, so both are disposed of here.
        back->dispose();
        frog->dispose();
    }
    struct Bad {
        int32_t level;
        int32_t trait;
        const char* code;
        const char* message;
    };
    // Valid levels run from 0 to 4, and these two values lie just outside on either side.
    const Bad bad[] = {
        {5, 0, "invalid_frog_level", "Frog level 5 is outside 0 to 4"},
        {-1, 0, "invalid_frog_level", "Frog level -1 is outside 0 to 4"},
    };
    // The archive is written by hand because the test needs levels that a valid frog would not
    // save.
    for (const Bad& b : bad) {
        kestrel::ByteArray buffer;
        kestrel::StoreBinaryArchive store;
        store.setData(buffer);
        store.storeInt("level", b.level);
        store.storeInt("trait", b.trait);
        store.finalize();
        // Writing leaves the position at the end of the buffer, so it goes back to the start
        // before reading.
        buffer.setPosition(0);
        kestrel::ReadBinaryArchive reader;
        reader.setData(buffer);
        try {
            engine::ChipRegistry::Make(rig.engine, "frog", reader);
            // Reached only if no exception was thrown, which would mean that the bad level was
            // accepted.
            ADD_FAILURE() << b.message;
        } catch (const EngineExternalError& e) {
            EXPECT_EQ(e.code(), b.code);
            EXPECT_EQ(e.why(), b.message);
        }
    }
}

TEST(FrogChipTest, AColourlessFrogTakesOnePlainDrawAndAGeneratedOneItsLayerTag) {
    // Two reds beside the empty cell: a colour request would avoid red, the frog draw need not.
    AsciiBoard board("a a .");
    LevelImporter& importer = LevelImporter::Instance();
    importer.beginImport(board.field);
    ChipTemplate* level = ChipTemplate::Make(ChipFrog::Get(Color::Colorless, 0, 3), nullptr);
    Chip* chip = importer.importChip(level, *board.cell(0, 2));
    level->dispose();
    auto* frog = dynamic_cast<FrogChip*>(chip);
    ASSERT_NE(frog, nullptr);
    EXPECT_EQ(frog->level, 3);
    // After importChip the frog still lacks a colour; it has one once it sits in its cell and the
    // import has ended.
    EXPECT_TRUE(frog->needsColor());
    board.cell(0, 2)->putChip(board.field, frog);
    importer.endImport();
    EXPECT_NE(frog->color, nullptr);

    // Fixed seeds make the generator's draws repeatable.
    kestrel::JavaLCG rng(3, 4);
    sequence::GeneratorPtr step = sequence::GeneratorParser::Instance().parse("frog v3 red");
    sequence::GeneratorProducer::Instance().spawn(board.field, rng, *board.cell(0, 0), step.get(),
                                                  0);
    auto* made = dynamic_cast<FrogChip*>(board.cell(0, 0)->currentChip);
    ASSERT_NE(made, nullptr);
    // The layer tag counts from one and the level from zero, so v3 gives level 2, that is three
    // layers.
    EXPECT_EQ(made->level, 2);
    EXPECT_EQ(made->trait, 0);
    EXPECT_EQ(made->color, board.engine.colors().translate(Color::Red));
}

}  // namespace
