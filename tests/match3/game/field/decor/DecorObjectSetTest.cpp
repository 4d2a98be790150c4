// Trap pointers: the trap the character reaches first along its road (found, none, the
// 128-step bound), the pointer shown, turned and hidden as traps come and go and cells load.

#include <gtest/gtest.h>

#include <string>

#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/chip/CharacterChip.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/decor/Decor.h"
#include "match3/engine/field/tile/RoadTile.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/RecordingEffectsModule.h"
#include "match3/game/field/decor/DecorObjectSet.h"
#include "match3/game/field/decor/TrapSearchGolden.h"
#include "match3/level/Side.h"
#include "support/FieldHarness.h"
#include "support/ResourceBundleWriter.h"

namespace match3 {
namespace {

using testsupport::FieldHarness;

constexpr int32_t Length = trap_search_golden::Length;
constexpr int32_t RoadLeftRight = 1 + 4;

FieldHarness::OwnContent Content() {
    kestrel::testing::ResourceBundleWriter writer;
    writer.symbol("GameField.MissingObject", writer.compound({}));
    return {writer.content(), testsupport::RecordingEffectsModule({"HideTrap"}), ""};
}

// One row of road from the character at column 0 to the right; the last cell has no road.
std::string Row() {
    std::string row = "x ";
    for (int32_t c = 1; c < Length; ++c)
        row += ". ";
    return row + "\n";
}

class DecorObjectSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.start();
        for (int32_t c = 0; c + 1 < Length; ++c)
            board.cell(0, c)->putTile(RoadTile::Make(board.field, RoadLeftRight));
        field().engine = &board.engine;
        field().reset();
        for (int32_t c = 0; c < 4; ++c)
            field().loadCell(0, c);
    }
    void TearDown() override {
        field().reset();
        field().engine = nullptr;
        for (Decor* decor : decors)
            decor->removeRef();
    }
    GameField& field() { return harness.field(); }
    DecorObjectSet& set() { return field().decorSet; }
    const Decor& trap(int32_t column) {
        Decor* decor = Decor::Make(DecorType::TrapPointer, 0, column);
        decor->addRef();
        decors.push_back(decor);
        set().add(*decor);
        return *decor;
    }

    FieldHarness harness{Content()};
    testing::AsciiBoard board{Row(), 7, [](Field& field, EngineCell& cell, int32_t) -> Chip* {
                                  return cell.column == 0 ? CharacterChip::Make(field) : nullptr;
                              }};
    std::vector<Decor*> decors;
};

TEST_F(DecorObjectSetTest, TheTrapSearchFollowsTheRoadFor128CellsAtMost) {
    // The character's own cell is looked at first; the 128th look is 127 steps away.
    for (const trap_search_golden::Case& c : trap_search_golden::Straight) {
        SCOPED_TRACE(c.column);
        const Decor& decor = trap(c.column);
        set().updateTraps();
        EXPECT_EQ(set().activeTrap() != nullptr, c.steps >= 0);
        if (c.steps >= 0) {
            EXPECT_EQ(set().activeTrap(), set().trapOf(decor));
        }
        set().remove(decor);
        EXPECT_EQ(set().activeTrap(), nullptr);
    }
}

TEST_F(DecorObjectSetTest, TheNearestTrapShowsItsPointerAlongTheRoadAndHidesWhenOvertaken) {
    const Decor& far = trap(3);
    const Decor& near = trap(2);
    set().updateTraps();
    TrapDecorHolder* active = set().activeTrap();
    ASSERT_EQ(active, set().trapOf(near));
    ASSERT_NE(active->object(), nullptr);
    EXPECT_EQ(active->side(), &Side::Right);
    EXPECT_DOUBLE_EQ(active->object()->containerTransform()->angle.base(), 0);
    EXPECT_DOUBLE_EQ(active->object()->x(), 2 * field().constants.CellSize);
    EXPECT_EQ(set().trapOf(far)->object(), nullptr);
    // The same trap again changes nothing.
    TrapPointer* shown = active->object();
    set().updateTraps();
    EXPECT_EQ(active->object(), shown);
    // Its decor goes: the pointer hides and the next search finds the far trap.
    set().remove(near);
    EXPECT_EQ(set().activeTrap(), nullptr);
    set().updateTraps();
    EXPECT_EQ(set().activeTrap(), set().trapOf(far));
    EXPECT_NE(set().activeTrap()->object(), nullptr);
}

TEST_F(DecorObjectSetTest, AnUnloadedActiveTrapShowsItsPointerWhenItsCellLoads) {
    const Decor& decor = trap(10);
    set().updateTraps();
    TrapDecorHolder* active = set().trapOf(decor);
    ASSERT_EQ(set().activeTrap(), active);
    EXPECT_EQ(active->object(), nullptr) << "not loaded";
    field().loadCell(0, 10);
    ASSERT_NE(active->object(), nullptr);
    EXPECT_EQ(active->side(), &Side::Right);
    field().unloadCell(0, 10);
    EXPECT_EQ(active->object(), nullptr);
    EXPECT_EQ(active->side(), &Side::Right) << "the side stays while unloaded";
}

TEST_F(DecorObjectSetTest, WithoutACharacterNoTrapIsActive) {
    trap(1);
    set().updateTraps();
    ASSERT_NE(set().activeTrap(), nullptr);
    Chip* character = board.cell(0, 0)->currentChip;
    board.cell(0, 0)->currentChip = nullptr;
    set().updateTraps();
    EXPECT_EQ(set().activeTrap(), nullptr);
    board.cell(0, 0)->currentChip = character;
}

}  // namespace
}  // namespace match3
