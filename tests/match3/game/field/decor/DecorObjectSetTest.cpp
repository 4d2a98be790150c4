// Trap pointers: the trap the character reaches first along its road (found, none, the
// 128-step bound, turns, rings and dead ends), the pointer shown, turned and hidden as traps
// come and go, cells load, the character walks and the camera flies to a frame.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/chip/CharacterChip.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/decor/Decor.h"
#include "match3/engine/field/tile/RoadTile.h"
#include "match3/engine/observer/SwapEvent.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/RecordingEffectsModule.h"
#include "match3/game/field/camera/CameraNotification.h"
#include "match3/game/field/camera/CameraReports.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/decor/DecorObjectSet.h"
#include "match3/game/field/decor/TrapSearchGolden.h"
#include "match3/game/field/report/FieldReportHandlers.h"
#include "match3/level/Side.h"
#include "support/FieldHarness.h"
#include "support/ResourceBundleWriter.h"

namespace match3 {
namespace {

using testsupport::FieldHarness;

// The board is exactly as long as the golden table assumes, so the columns in its cases are valid
// here.
constexpr int32_t Length = trap_search_golden::Length;
// Exits are bits of one mask, so the sum of two different ones describes a tile open on both
// sides.
constexpr int32_t RoadLeftRight = 1 + 4;

// Content with a single empty symbol and a single effect, HideTrap. The walking test below relies
// on that effect when it expects a hidden pointer to be still on the board.
FieldHarness::OwnContent Content() {
    kestrel::testing::ResourceBundleWriter writer;
    writer.symbol("GameField.MissingObject", writer.compound({}));
    return {writer.content(), testsupport::RecordingEffectsModule({"HideTrap"}), ""};
}

// One row of road from the character at column 0 to the right; the last cell has no road.
std::string Row() {
    // The 'x' takes column 0 and the loop adds Length - 1 dots, which makes Length cells in all.
    std::string row = "x ";
    for (int32_t c = 1; c < Length; ++c)
        row += ". ";
    return row + "\n";
}

class DecorObjectSetTest : public ::testing::Test {
protected:
    // The order matters: the tiles are laid first, then the field gets the engine and is reset
    // onto it, and only then are cells loaded.
    void SetUp() override {
        harness.start();
        // Stops one short of the end, so the last cell gets no tile and the road ends before it.
        for (int32_t c = 0; c + 1 < Length; ++c)
            board.cell(0, c)->putTile(RoadTile::Make(board.field, RoadLeftRight));
        field().engine = &board.engine;
        field().reset();
        // Only columns 0 to 3 are loaded. A trap further right can become active but has no
        // pointer until its cell loads.
        for (int32_t c = 0; c < 4; ++c)
            field().cells().loadCell(0, c);
    }
    void TearDown() override {
        // The field is reset while the engine is still attached and the decors are still
        // referenced.
        field().reset();
        // Members are destroyed in reverse order, so the board goes before the harness. Clearing
        // the pointer keeps the field from holding an engine that no longer exists.
        field().engine = nullptr;
        // Gives back the references taken in trap(), after the field has been reset.
        for (Decor* decor : decors)
            decor->removeRef();
    }
    GameField& field() { return harness.field(); }
    DecorObjectSet& set() { return field().decorSet; }
    // Adds a trap in row 0 without starting a search, so a test has to call updateTraps() or cause
    // a search in some other way. The returned reference stays valid until TearDown().
    const Decor& trap(int32_t column) {
        Decor* decor = Decor::Make(DecorType::TrapPointer, 0, column);
        // The fixture's own reference keeps the decor alive after set().remove(), so the
        // references held by the tests don't dangle.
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
        // Each case adds its trap and removes it again, so the search never sees two at once. The
        // character stands at column 0, which makes a trap's column its distance in steps.
        const Decor& decor = trap(c.column);
        set().updateTraps();
        // A negative step count in the table means that the trap must not be found.
        EXPECT_EQ(set().activeTrap() != nullptr, c.steps >= 0);
        if (c.steps >= 0) {
            EXPECT_EQ(set().activeTrap(), set().trapOf(decor));
        }
        set().remove(decor);
        // Removing the active trap clears it at once, without a new search.
        EXPECT_EQ(set().activeTrap(), nullptr);
    }
}

TEST_F(DecorObjectSetTest, TheNearestTrapShowsItsPointerAlongTheRoadAndHidesWhenOvertaken) {
    // The far trap is added first, so the result can't come from the order of adding: only the
    // distance along the road explains it.
    const Decor& far = trap(3);
    const Decor& near = trap(2);
    set().updateTraps();
    TrapDecorHolder* active = set().activeTrap();
    ASSERT_EQ(active, set().trapOf(near));
    ASSERT_NE(active->object(), nullptr);
    EXPECT_EQ(active->side(), &Side::Right);
    // The turn is set on the pointer's container and the position on the object itself. Right is
    // angle 0, and column 2 lies two cell sizes from the left.
    EXPECT_DOUBLE_EQ(active->object()->containerTransform()->angle.base(), 0);
    EXPECT_DOUBLE_EQ(active->object()->x(), 2 * field().constants.CellSize);
    // Column 3 is loaded too, so the far trap lacks a pointer only because it isn't the active
    // one.
    EXPECT_EQ(set().trapOf(far)->object(), nullptr);
    // The same trap again changes nothing.
    TrapPointer* shown = active->object();
    set().updateTraps();
    // The same address means that the pointer wasn't taken down and built again by the second
    // search.
    EXPECT_EQ(active->object(), shown);
    // Its decor goes: the pointer hides and the next search finds the far trap.
    set().remove(near);
    // The far trap doesn't move up by itself. It becomes active only with the next updateTraps().
    EXPECT_EQ(set().activeTrap(), nullptr);
    set().updateTraps();
    EXPECT_EQ(set().activeTrap(), set().trapOf(far));
    EXPECT_NE(set().activeTrap()->object(), nullptr);
}

TEST_F(DecorObjectSetTest, AnUnloadedActiveTrapShowsItsPointerWhenItsCellLoads) {
    // Column 10 lies outside the four columns loaded in SetUp().
    const Decor& decor = trap(10);
    set().updateTraps();
    TrapDecorHolder* active = set().trapOf(decor);
    ASSERT_EQ(set().activeTrap(), active);
    EXPECT_EQ(active->object(), nullptr) << "not loaded";
    // No search follows: loading the cell is enough to show the pointer, turned to the side that
    // the earlier search stored.
    field().cells().loadCell(0, 10);
    ASSERT_NE(active->object(), nullptr);
    EXPECT_EQ(active->side(), &Side::Right);
    field().cells().unloadCell(0, 10);
    EXPECT_EQ(active->object(), nullptr);
    // The side belongs to the search result and the pointer to the loaded cell, so unloading takes
    // away just the pointer.
    EXPECT_EQ(active->side(), &Side::Right) << "the side stays while unloaded";
}

TEST_F(DecorObjectSetTest, WithoutACharacterNoTrapIsActive) {
    trap(1);
    set().updateTraps();
    // Shows first that the trap can be found, so that the null below is due to the missing
    // character.
    ASSERT_NE(set().activeTrap(), nullptr);
    // The chip is only unhooked from its cell, not released, and is put back at the end so that
    // the board is torn down with it in place.
    Chip* character = board.cell(0, 0)->currentChip;
    board.cell(0, 0)->currentChip = nullptr;
    set().updateTraps();
    EXPECT_EQ(set().activeTrap(), nullptr);
    board.cell(0, 0)->currentChip = character;
}

// The character starts to walk: the search starts at the cell it walks to, so the trap it
// stands on gives way to the next one along the road.
TEST_F(DecorObjectSetTest, AWalkingCharacterLooksForTrapsFromTheCellItWalksTo) {
    const Decor& under = trap(0);
    const Decor& ahead = trap(3);
    set().updateTraps();
    ASSERT_EQ(set().activeTrap(), set().trapOf(under));
    // Kept now because object() returns null once the pointer starts to hide, while the object
    // itself lives on for the effect.
    TrapPointer* shown = set().trapOf(under)->object();
    ASSERT_NE(shown, nullptr);
    auto* character = static_cast<CharacterChip*>(board.cell(0, 0)->currentChip);
    // The walk is set by hand. With lastWalk to the right the search begins at column 1, passes
    // over the trap at column 0 and reaches the one at column 3.
    character->walking = true;
    character->lastWalk = &Side::Right;
    // There is no updateTraps() here: the report of a CharacterWalk swap sets off the search.
    field().onChipsSwap(board.cell(0, 0), board.cell(0, 1), character, nullptr,
                        &SwapEvent::CharacterWalk);
    EXPECT_EQ(set().activeTrap(), set().trapOf(ahead));
    EXPECT_NE(set().trapOf(ahead)->object(), nullptr);
    EXPECT_EQ(set().trapOf(under)->object(), nullptr);
    // A trap that gives way loses its side as well, unlike an active one whose cell is merely
    // unloaded.
    EXPECT_EQ(set().trapOf(under)->side(), nullptr);
    EXPECT_TRUE(field().hasObject(*shown)) << "hiding with HideTrap, still on the board";
    character->walking = false;
}

// A trap added while nothing looks for it becomes active when the camera sets off for a frame.
TEST_F(DecorObjectSetTest, TheCameraFlyingToAFrameLooksForTheTrap) {
    const Decor& decor = trap(2);
    // Adding a trap doesn't search for it, even with its cell loaded and on the road.
    ASSERT_EQ(set().activeTrap(), nullptr);
    field().handlers().camera().handleCameraNotification(
        CameraNotification::NewFrame(board.field.activeFrame));
    EXPECT_EQ(set().activeTrap(), set().trapOf(decor));
    set().remove(decor);
    // The only trap is gone, so after a further camera notification there is still none active.
    field().handlers().camera().handleCameraNotification(CameraNotification::Lock());
    EXPECT_EQ(set().activeTrap(), nullptr);
}

// Small roads, one character per fixture. Road cells: '-' left and right, '|' top and bottom,
// 'L' top and right, 'J' left and top, '7' left and bottom, 'r' right and bottom, 'o' a road
// without exits (the walk ends there), '.' no road.
struct RoadCase {
    const char* name;
    std::vector<std::string> roads;
    // Positions are row first, then column: {1, 2} is the third cell of the second row.
    std::pair<int32_t, int32_t> character;
    bool walking;
    const Side* lastWalk;
    std::vector<std::pair<int32_t, int32_t>> traps;
    // The index of the found trap in `traps` (-1: none) and its pointer's angle, when shown.
    int32_t found;
    // False with a found trap means that it's active but has no pointer, as on a road tile without
    // exits.
    bool pointer;
    double angle;
};

// 0 and -1 differ: 0 makes a tile without exits, on which a trap can still be found, while -1
// means that no tile is laid. The caller therefore tests for >= 0.
int32_t RoadMask(char c) {
    switch (c) {
        case '-':
            return RoadTile::MaskLeft | RoadTile::MaskRight;
        case '|':
            return RoadTile::MaskTop | RoadTile::MaskBottom;
        case 'L':
            return RoadTile::MaskTop | RoadTile::MaskRight;
        case 'J':
            return RoadTile::MaskLeft | RoadTile::MaskTop;
        case '7':
            return RoadTile::MaskLeft | RoadTile::MaskBottom;
        case 'r':
            return RoadTile::MaskRight | RoadTile::MaskBottom;
        case 'o':
            return 0;
        default:
            return -1;
    }
}

TEST(TrapRoadTest, TheFoundTrapIsTheFirstAlongEachRoad) {
    // The road runs (0,0), (0,1), (0,2), then down through (1,2) to (2,2). A trap at (1,2) is left
    // downwards, hence 90 degrees, and one at (2,2) has no way on, hence no pointer.
    const std::vector<std::string> turn = {"--7", "..|", "..o"};
    // A closed ring of four cells. Starting to the right, the walk goes (0,0), (0,1), (1,1), (1,0)
    // and leaves the last one upwards, hence -90. Going down first would leave (1,0) to the right,
    // at angle 0. A trap off the ring checks that the search ends.
    const std::vector<std::string> ring = {"r7.", "LJ.", "..."};
    const RoadCase cases[] = {
        {"down the turn", turn, {0, 0}, false, nullptr, {{1, 2}}, 0, true, 90},
        {"the nearer of two", turn, {0, 0}, false, nullptr, {{1, 2}, {0, 1}}, 1, true, 0},
        {"at the dead end: active, no pointer",
         turn,
         {0, 0},
         false,
         nullptr,
         {{2, 2}},
         0,
         false,
         0},
        {"off the road", turn, {0, 0}, false, nullptr, {{1, 0}}, -1, false, 0},
        {"standing on it", turn, {0, 0}, false, nullptr, {{0, 0}}, 0, true, 0},
        {"walking off it to the next",
         turn,
         {0, 0},
         true,
         &Side::Right,
         {{0, 0}, {1, 2}},
         1,
         true,
         90},
        {"walking off the only one", turn, {0, 0}, true, &Side::Right, {{0, 0}}, -1, false, 0},
        {"round the ring, pointing up", ring, {0, 0}, false, &Side::Right, {{1, 0}}, 0, true, -90},
        {"a ring without traps ends", ring, {0, 0}, false, &Side::Right, {{2, 2}}, -1, false, 0},
    };
    for (const RoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string grid;
        // The text grid only marks where the character stands. The roads are laid as tiles
        // afterwards.
        for (size_t r = 0; r < c.roads.size(); ++r) {
            for (size_t col = 0; col < c.roads[r].size(); ++col)
                grid += static_cast<int32_t>(r) == c.character.first &&
                                static_cast<int32_t>(col) == c.character.second
                            ? "x "
                            : ". ";
            grid += "\n";
        }
        FieldHarness harness{Content()};
        harness.start();
        testing::AsciiBoard board{grid, 7, [](Field& field, EngineCell&, int32_t) -> Chip* {
                                      return CharacterChip::Make(field);
                                  }};
        for (size_t r = 0; r < c.roads.size(); ++r)
            for (size_t col = 0; col < c.roads[r].size(); ++col)
                if (const int32_t mask = RoadMask(c.roads[r][col]); mask >= 0)
                    board.cell(static_cast<int32_t>(r), static_cast<int32_t>(col))
                        ->putTile(RoadTile::Make(board.field, mask));
        auto* character = static_cast<CharacterChip*>(
            board.cell(c.character.first, c.character.second)->currentChip);
        character->walking = c.walking;
        character->lastWalk = c.lastWalk;
        // A standing character can have a last step but has no next one, as in the ring cases,
        // where lastWalk alone gives the direction.
        character->nextWalk = c.walking ? c.lastWalk : nullptr;
        GameField& field = harness.field();
        field.engine = &board.engine;
        field.reset();
        // Every cell is loaded, so a missing pointer can't be put down to an unloaded cell.
        for (size_t r = 0; r < c.roads.size(); ++r)
            for (size_t col = 0; col < c.roads[r].size(); ++col)
                field.cells().loadCell(static_cast<int32_t>(r), static_cast<int32_t>(col));
        std::vector<Decor*> decors;
        for (const auto& [row, column] : c.traps) {
            decors.push_back(Decor::Make(DecorType::TrapPointer, row, column));
            decors.back()->addRef();
            field.decorSet.add(*decors.back());
        }
        field.decorSet.updateTraps();
        TrapDecorHolder* active = field.decorSet.activeTrap();
        // The case without a trap is handled first, because -1 turned into size_t would index far
        // outside decors.
        if (c.found < 0) {
            EXPECT_EQ(active, nullptr);
        } else {
            ASSERT_EQ(active, field.decorSet.trapOf(*decors[static_cast<size_t>(c.found)]));
            ASSERT_EQ(active->object() != nullptr, c.pointer);
            if (c.pointer) {
                EXPECT_DOUBLE_EQ(active->object()->containerTransform()->angle.base(), c.angle);
            }
        }
        character->walking = false;
        // The same order as in TearDown(): reset with the engine attached, detach it before the
        // board goes at the end of this round, then drop the references.
        field.reset();
        field.engine = nullptr;
        for (Decor* decor : decors)
            decor->removeRef();
    }
}

}  // namespace
}  // namespace match3
