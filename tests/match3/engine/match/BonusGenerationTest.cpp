/*
 * Hits hand-built match groups and checks the bonus elements that come out of them, along with the
 * locks, triggers, missiles and clam delays that go with those elements. A Rig turns a picture
 * into a board, holds that board still, and runs the hit inside an engine event at kNow. Its
 * BonusListener turns the callbacks of the hit into text, which the tests compare once simulate
 * has returned. Golden cases also compare the state of the random generator, so a changed number
 * of draws fails even when the elements agree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "match3/engine/ColorSet.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/KernelFakes.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/ChipKind.h"
#include "match3/engine/field/chip/LineChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/chip/alt/AltLineChip.h"
#include "match3/engine/field/chip/alt/AltMineChip.h"
#include "match3/engine/field/toggle/ClamManager.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/match/BonusElement.h"
#include "match3/engine/match/MatchCell.h"
#include "match3/engine/match/MatchGroup.h"
#include "match3/engine/match/MatchScanner.h"
#include "match3/engine/support/AlternatePreset.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/engine/support/GameConstants.h"
#include "match3/engine/support/MissileRecords.h"
#include "match3/engine/trigger/ArrowTrigger.h"
#include "match3/engine/trigger/BombTrigger.h"
#include "match3/engine/trigger/ExplosionPattern.h"
#include "match3/engine/trigger/NukePattern.h"
#include "match3/level/Direction.h"
#include "match3/level/Side.h"
#include "random/JavaLCG.h"

using namespace match3;
using namespace match3::testing;

namespace {

// One hit and its expected outcome. Rows of the picture are separated by '/', and name becomes the
// gtest parameter name, so it must be unique and hold just letters, digits and underscores.
struct GoldenCase {
    const char* name;
    const char* picture;
    int32_t seedHigh;
    int32_t seedLow;
    // "row,column" of the cell marked as moved by a swap. An empty string leaves the last-moved
    // marks of the whole board as they are.
    const char* swapped;
    int32_t flags;
    const char* members;
    const char* elements;
    const char* submatch;
    // How many steps take the generator from the seed to state, which ties the expected state to a
    // number of draws.
    int32_t words;
    const char* state;
};

// Bits that are combined with | and tested with &: the value 3 is a super-colour group under the
// alternate preset.
constexpr int32_t FLAG_ALTERNATE = 1;
constexpr int32_t FLAG_SUPER = 2;
constexpr int32_t FLAG_HAS_TINT = 4;

// The header is pulled in between the braces, so it may hold nothing but initializers, with their
// values in the order of GoldenCase's fields.
const GoldenCase kCases[] = {
#include "match3/engine/match/BonusGenerationGolden.h"
};

// Hits happen at tick 1000 and marked moves at tick 500, so a move lies in the past by the time
// the group is hit.
constexpr int32_t kNow = 1000;
constexpr int32_t kMoved = 500;

// Gives the same "row,column" form as the golden strings, so results can be compared as plain
// text.
std::string pos(const EngineCell* cell) {
    return cell ? std::to_string(cell->row) + "," + std::to_string(cell->column) : "none";
}

// An element without a spawn chip reads "super". Kinds are compared by address, and that
// comparison is what makes the static_cast to the line classes valid; a new kind with a direction
// needs its own branch before the general description.
std::string chipText(const Chip* chip) {
    if (!chip)
        return "super";
    if (chip->getKind() == &ChipKind::Line)
        return "line-" + std::string(static_cast<const LineChip*>(chip)->direction()->id);
    if (chip->getKind() == &ChipKind::AltLine)
        return "altline-" + std::string(static_cast<const AltLineChip*>(chip)->direction()->id);
    return chip->getDescription();
}

// Writes each element handed to the observer as chip@spawn:cells, and the members of the hit
// group with their sub-match numbers when its hit ends.
class BonusListener : public MissileSpy {
public:
    // Elements pile up over the life of the listener, joined by " | ". A square reads
    // "mine@0,0:0,0 0,1 1,0 1,1": the chip, the cell it spawns in, then the cells it was made
    // from.
    void onSpawnBonus(BonusElement* element) override {
        RecordingListener::onSpawnBonus(element);
        std::string text = chipText(element->spawnChip) + "@" + pos(element->spawnCell) + ":";
        for (BonusCell* b = element->firstCell; b; b = b->next)
            text += (b == element->firstCell ? "" : " ") + pos(b->cell);
        elements += (elements.empty() ? "" : " | ") + text;
    }
    // The end callback gets no argument, so the group is remembered here. An end without a begin
    // before it would go through a null group_.
    void onMatchGroupActivateBegin(MatchGroup* group) override {
        RecordingListener::onMatchGroupActivateBegin(group);
        group_ = group;
    }
    // Both texts are cleared first, so after several hits they describe the last group. The
    // elements text is not cleared here, which is why the tint case empties it by hand.
    void onMatchGroupActivateEnd() override {
        members.clear();
        submatch.clear();
        for (MatchCell* m = group_->firstCell; m; m = m->nextCell) {
            members += (members.empty() ? "" : " ") + pos(m->cell);
            submatch += (submatch.empty() ? "" : " ") + std::to_string(m->submatch_id);
        }
        RecordingListener::onMatchGroupActivateEnd();
    }
    // Counts lines that contain the part, not occurrences. The closing bracket in
    // "onChipDecays(Chip#3)" keeps Chip#30 from matching.
    int count(const std::string& part) const {
        int n = 0;
        for (const std::string& line : lines())
            n += line.find(part) != std::string::npos;
        return n;
    }

    std::string elements;
    std::string members;
    std::string submatch;

private:
    MatchGroup* group_ = nullptr;
};

// A board from a golden picture: 'a' and 'n' hold chips of the group's colour (slot 0, or
// the super colour), 'n' under a cover that lets no action through, '.' a chip of slot 1.
struct Rig {
    // Builds the board from the translated picture, then walks the original picture again to place
    // the covers, since the translation has already turned 'n' into 'a'. Constants passed in are
    // borrowed: the test that does so declares their owner before its rigs, so the owner outlives
    // them.
    explicit Rig(const std::string& picture, int32_t flags = 0,
                 const EngineConstants* constants = nullptr)
        : board(text(picture), 7, factory(flags),
                flags & FLAG_ALTERNATE ? &alternatePiecesPreset() : nullptr),
          field(board.field) {
        if (constants)
            board.engine.setConstants(constants);
        // Attached after the board is built, so the chips placed by AsciiBoard's constructor leave
        // no lines in this transcript.
        board.engine.setListener(&listener);
        int32_t row = 0, column = 0;
        for (char ch : picture) {
            // A '/' moves to the next row and takes up no column, so the step at the end of the
            // loop must be skipped.
            if (ch == '/') {
                ++row;
                column = 0;
                continue;
            }
            if (ch == 'n') {
                auto* cover = new FakeCover(3);
                // With actThrough off the hit must not get through to the chip below. The chip is
                // still there and still counts for groupOf.
                cover->actThrough = false;
                board.cell(row, column)->putCover(field, cover);
            }
            ++column;
        }
        // A fixed order for each cell keeps the results the same from run to run: cell 1,2 gets 37
        // + 22 = 59, and cell 2,3 gets 74 + 33 = 107, which wraps to 6.
        for (EngineCell* cell : field.allCells())
            cell->randomOrder = (cell->row * 37 + cell->column * 11) % 101;
        // The pictures hold matches and hanging chips; nothing may be matched by a scan or
        // fall before the test hits its group.
        field.validateQueuedCells();
        // The lock holds back scans; the tests still reach their groups because they call
        // hitMatchGroup or giveBonusesAround directly. Its length must reach well past kNow.
        field.lockMatchesForColor(EngineColor::AllMask, 100000);
    }
    // The engine gets the board's own listener back before the members are destroyed, so calls
    // made during teardown no longer reach this one.
    ~Rig() { board.engine.setListener(&board.listener); }

    // Cells outside the group hold chips of slot 1, so that nothing hangs over a gap.
    static std::string text(std::string picture) {
        // Works on a copy of the picture: ".aaaa." becomes "baaaab", and "a../aaa" becomes two
        // lines, "abb" and "aaa". Other characters pass through unchanged.
        for (char& ch : picture) {
            if (ch == '/')
                ch = '\n';
            else if (ch == 'n')
                ch = 'a';
            else if (ch == '.')
                ch = 'b';
        }
        return picture;
    }
    // The flag is captured by value because the factory is used after this call has returned. Slot
    // 0 maps to the same colour index as in colorOf; if the two drifted apart, groupOf would find
    // no chips.
    static AsciiBoard::ChipFactory factory(int32_t flags) {
        const bool super = flags & FLAG_SUPER;
        return [super](Field& f, EngineCell&, int32_t slot) -> Chip* {
            return NormalChip::Make(f)->withColor(
                f.colorSet().atIndex(super && slot == 0 ? EngineColor::SuperIndex : slot));
        };
    }

    // Runs the action inside an event at the tick.
    void at(int32_t tick, std::function<void()> action) {
        // Simulating to one past the tick runs the event before this returns, which is what allows
        // callers to capture their locals by reference.
        board.engine.queueEvent(tick, TestEvent::Make(nullptr, "at", Event::LAYER_NORMAL, true,
                                                      [action](Match3Engine&) { action(); }));
        board.engine.simulate(tick + 1);
    }
    // The group of every chip of the colour, in row order.
    MatchGroup* groupOf(const EngineColor* color, int32_t minRow = 0, int32_t maxRow = 1000) {
        // Both row bounds are inclusive and colours are compared by pointer. The result may be
        // empty. The test that passes the group to giveBonusesAround disposes of it itself, while
        // those that pass it to hitMatchGroup leave it alone afterwards.
        MatchGroup* group = MatchGroup::Make(color);
        for (EngineCell* cell : field.allCells()) {
            if (cell->row >= minRow && cell->row <= maxRow && cell->currentChip &&
                cell->currentChip->getColor() == color)
                group->addCell(cell);
        }
        return group;
    }
    const EngineColor* colorOf(int32_t flags) {
        return field.colorSet().atIndex(flags & FLAG_SUPER ? EngineColor::SuperIndex : 0);
    }
    // Hits the group of the colour at kNow with the engine generator seeded afresh; the
    // generator's state right after the hit.
    std::string hitWithSeed(const EngineColor* color, int32_t high, int32_t low) {
        std::string state;
        at(kNow, [&] {
            MatchGroup* group = groupOf(color);
            // Seeding right before the hit and reading the state right after it, within one event,
            // keeps draws by other events out of the count.
            board.engine.rng().initialize(high, low);
            field.hitMatchGroup(group);
            state = board.engine.rng().stateToString();
        });
        return state;
    }
    EngineCell* cell(int32_t row, int32_t column) { return board.cell(row, column); }

    // Order matters here: the listener is built before the board and destroyed after it, and field
    // refers into board, so it has to follow it.
    BonusListener listener;
    AsciiBoard board;
    Field& field;
};

class GoldenTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenTest, ElementsSubmatchesAndDrawsFollowTheRules) {
    const GoldenCase& c = GetParam();
    // The tint flag appends a filler row and then an enclave: five in a row with a sixth chip
    // above the middle. The case's own picture must have exactly two rows, because the code below
    // takes rows 0 and 1 as the tested group and rows from 3 on as the enclave.
    const std::string picture =
        std::string(c.picture) + (c.flags & FLAG_HAS_TINT ? "/...../..a../aaaaa" : "");
    Rig rig(picture, c.flags);
    const EngineColor* color = rig.colorOf(c.flags);
    // "0,2" is split into row 0 and column 2. Every chip of the colour gets the same timestamp, so
    // the type of move is all that sets the swapped cell apart.
    if (*c.swapped) {
        const std::string s = c.swapped;
        const int32_t row = std::stoi(s.substr(0, s.find(',')));
        const int32_t column = std::stoi(s.substr(s.find(',') + 1));
        for (EngineCell* cell : rig.field.allCells()) {
            if (cell->currentChip && cell->currentChip->getColor() == color) {
                cell->lastMovedTimestamp = kMoved;
                cell->lastMovedType = EngineCell::LAST_MOVED_FALL;
            }
        }
        // Has to come after the loop, which would otherwise overwrite the swap with a fall.
        rig.cell(row, column)->lastMovedType = EngineCell::LAST_MOVED_SWAP;
    }
    std::string state;
    if (c.flags & FLAG_HAS_TINT) {
        // A super-colour enclave hit earlier at the same tick, with no scan in between.
        rig.at(kNow, [&] {
            rig.field.hitMatchGroup(rig.groupOf(color, 3));
            // A failed ASSERT leaves just this lambda. The state then stays empty, and the
            // comparison with c.state below reports the case again.
            ASSERT_TRUE(rig.field.matchScanner().hasTint());
            // Drops the enclave's own elements, and seeding after that hit leaves its draws out of
            // the expected state.
            rig.listener.elements.clear();
            rig.board.engine.rng().initialize(c.seedHigh, c.seedLow);
            rig.field.hitMatchGroup(rig.groupOf(color, 0, 1));
            state = rig.board.engine.rng().stateToString();
        });
    } else {
        state = rig.hitWithSeed(color, c.seedHigh, c.seedLow);
    }
    EXPECT_EQ(rig.listener.members, c.members);
    EXPECT_EQ(rig.listener.elements, c.elements);
    EXPECT_EQ(rig.listener.submatch, c.submatch);
    EXPECT_EQ(state, c.state);
    // Steps a second generator from the same seed. If the hit made one draw more or less than
    // c.words, the two states differ.
    kestrel::JavaLCG words(c.seedHigh, c.seedLow);
    for (int32_t i = 0; i < c.words; ++i)
        words.generate();
    EXPECT_EQ(words.stateToString(), state) << c.words << " generator words";
    // The hit must not leave scan marks behind.
    for (EngineCell* cell : rig.field.allCells())
        EXPECT_FALSE(cell->matched) << pos(cell);
}

INSTANTIATE_TEST_SUITE_P(Bonuses, GoldenTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) {
                             return std::string(info.param.name);
                         });

// The transcript lines from the group's hit bracket on, without the chip hits.
std::vector<std::string> bracket(const RecordingListener& listener) {
    // Lines are recognised by their start, including the number in front. The end line is kept
    // too, because inside is cleared after the push.
    std::vector<std::string> out;
    bool inside = false;
    for (const std::string& line : listener.lines()) {
        if (line.rfind("15 onMatchGroupActivateBegin", 0) == 0)
            inside = true;
        if (inside && line.find("ApplyChipHit") == std::string::npos &&
            line.find("onChipDestroyed") == std::string::npos &&
            line.find("onChipProcs") == std::string::npos)
            out.push_back(line);
        if (line.rfind("17 onMatchGroupActivateEnd", 0) == 0)
            inside = false;
    }
    return out;
}

// In a row of four that moved at one time, the new chip must land in column 3, the cell moved by
// the swap, and not in one that fell.
TEST(BonusGenerationTest, TheLineChipGoesToTheSwappedCellProtectedAndLocked) {
    Rig rig(".aaaa.");
    const EngineColor* color = rig.colorOf(0);
    for (int32_t column = 1; column <= 4; ++column) {
        rig.cell(0, column)->lastMovedTimestamp = kMoved;
        rig.cell(0, column)->lastMovedType = EngineCell::LAST_MOVED_FALL;
    }
    rig.cell(0, 3)->lastMovedType = EngineCell::LAST_MOVED_SWAP;
    // Kept from before the hit, to show below that the line chip is a new object and not the old
    // one changed.
    Chip* swapped = rig.cell(0, 3)->currentChip;
    rig.hitWithSeed(color, 11, 22);
    const EngineConstants& constants = gameConstants();
    // One tick after the hit the new chip is still the cell's incoming chip, so currentChip would
    // be the wrong place to look.
    Chip* line = rig.cell(0, 3)->incomingChip;
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->getKind(), &ChipKind::Line);
    EXPECT_EQ(static_cast<LineChip*>(line)->direction(), &Direction::Vertical);
    EXPECT_EQ(line->getColor(), color);
    EXPECT_NE(line, swapped);
    EXPECT_EQ(line->protectionEndTimestamp, kNow + constants.BonusProtectionTime);
    EXPECT_EQ(rig.cell(0, 3)->releaseTimestamp, kNow + constants.BonusSpawnTime);
    EXPECT_EQ(bracket(rig.listener), (std::vector<std::string>{
                                         "15 onMatchGroupActivateBegin(MatchGroup#1)",
                                         "16 onSpawnBonus(BonusElement#1)",
                                         "52 onChipInstantlyDecaysForBonus(Chip#3)",
                                         "17 onMatchGroupActivateEnd()",
                                     }));
    EXPECT_EQ(rig.listener.count("onChipDecays(Chip#3)"), 0) << "lifted out, never decays";
}

// A lock time of 5000 makes the element's lock stand out: all four cells are released at 6000. The
// run of three makes no element and keeps the shorter lock of the chip hit, so the long one must
// come from the element.
TEST(BonusGenerationTest, OnceAnElementIsMadeEveryCellOfTheGroupIsLocked) {
    auto constants = parseGameConstants();
    constants->BonusSpawnLockTime = 5000;
    Rig four(".aaaa.", 0, constants.get());
    four.hitWithSeed(four.colorOf(0), 11, 22);
    for (int32_t column = 1; column <= 4; ++column)
        EXPECT_EQ(four.cell(0, column)->releaseTimestamp, kNow + 5000) << column;
    Rig three("aaa.", 0, constants.get());
    three.hitWithSeed(three.colorOf(0), 11, 22);
    EXPECT_EQ(three.listener.count("onSpawnBonus"), 0);
    for (int32_t column = 0; column <= 2; ++column) {
        EXPECT_EQ(three.cell(0, column)->releaseTimestamp, kNow + constants->ChipHitDecayTime)
            << "only the hit's own lock";
    }
}

// The arms of the L meet at 2,0, and that cell keeps the priority mark with the time of the hit.
// Its neighbour 2,1 belongs to the same group but must stay unmarked.
TEST(BonusGenerationTest, TheCentreMarkStaysOnTheBombCell) {
    Rig rig("a../a../aaa");
    rig.hitWithSeed(rig.colorOf(0), 3, 4);
    EXPECT_EQ(rig.cell(2, 0)->lastMovedType, EngineCell::LAST_MOVED_PRIORITY);
    EXPECT_EQ(rig.cell(2, 0)->lastMovedTimestamp, kNow);
    EXPECT_EQ(rig.cell(2, 1)->lastMovedType, EngineCell::LAST_MOVED_NONE);
}

TEST(BonusGenerationTest, GroupsGatheredByAnEffectMakeTheirBonusesToo) {
    Rig rig("aa./aa.");
    rig.at(kNow, [&] {
        MatchGroup* group = rig.groupOf(rig.colorOf(0));
        // The group is gathered first, since groupOf looks at the chips, and the cells are emptied
        // afterwards. The bonus then has to come from the group's cells alone.
        for (MatchCell* m = group->firstCell; m; m = m->nextCell)
            m->cell->extractChip(rig.field)->dispose();
        rig.field.giveBonusesAround(group);
        group->dispose();
    });
    EXPECT_EQ(rig.listener.elements, "mine@0,0:0,0 0,1 1,0 1,1");
    EXPECT_EQ(rig.listener.count("onChipInstantlyDecaysForBonus"), 0) << "the cells were empty";
}

class SuperFourTest : public ::testing::TestWithParam<int32_t> {};

TEST_P(SuperFourTest, EveryCellFiresTwoArrowsAcrossTheRun) {
    const bool alternate = GetParam() & FLAG_ALTERNATE;
    Rig rig(".aaaa.", GetParam());
    rig.cell(0, 2)->currentChip->swapped = true;
    rig.hitWithSeed(rig.colorOf(GetParam()), 11, 22);
    std::vector<std::string> arrows;
    for (const std::string& line : bracket(rig.listener)) {
        if (line.find("onChipSpawnsArrow") != std::string::npos ||
            line.find("onSuperchipLineExplodes") != std::string::npos ||
            line.find("onSpawnBonus") != std::string::npos)
            arrows.push_back(line);
    }
    // One line for the explosion, two arrows for each of the four cells, and one for the spawned
    // element: 1 + 8 + 1 = 10.
    ASSERT_EQ(arrows.size(), 10u);
    EXPECT_EQ(arrows.front(), "139 onSuperchipLineExplodes(BonusElement#1)");
    EXPECT_EQ(arrows.back(), "16 onSpawnBonus(BonusElement#1)");
    std::string text;
    std::vector<int32_t> tags;
    // The simulation stopped one tick after the hit, so the arrows are still running. The cast
    // also proves that no other kind of trigger is among them.
    for (Trigger* trigger : rig.field.runningTriggers()) {
        auto* arrow = dynamic_cast<ArrowTrigger*>(trigger);
        ASSERT_NE(arrow, nullptr);
        text += pos(arrow->hitSource->origin) + std::string(arrow->side->id) + " ";
        EXPECT_EQ(arrow->type, alternate ? ArrowTrigger::Alt : ArrowTrigger::Normal);
        EXPECT_EQ(arrow->colorMask, 0);
        EXPECT_EQ(arrow->hitSource->sourceId, HitSource::ID_LINE_ARROW);
        EXPECT_FALSE(arrow->hardLock);
        tags.push_back(arrow->tag);
    }
    EXPECT_EQ(text, "0,1top 0,1bottom 0,2top 0,2bottom 0,3top 0,3bottom 0,4top 0,4bottom ");
    ASSERT_EQ(tags.size(), 8u);
    // Tags come in pairs, one pair per cell. Later pairs are compared with the first: under the
    // normal set they must differ from it, under the alternate set they must equal it.
    for (size_t i = 0; i < tags.size(); i += 2) {
        EXPECT_EQ(tags[i], tags[i + 1]);
        if (i > 0) {
            EXPECT_EQ(tags[i] == tags[0], alternate) << "one tag in the alternate set";
        }
    }
    EXPECT_EQ(rig.field.clamManager().delayedUntil(),
              kNow + ArrowTrigger::ComputeMaxFlightTime(rig.field) +
                  gameConstants().ClamLineExtraLockTime);
}

INSTANTIATE_TEST_SUITE_P(Sets, SuperFourTest,
                         ::testing::Values(FLAG_SUPER, FLAG_SUPER | FLAG_ALTERNATE));

class SuperSquareTest : public ::testing::TestWithParam<int32_t> {};

TEST_P(SuperSquareTest, EveryTakenCellLaunchesOneMissile) {
    Rig rig(".a../.aa./.aa./..a.", GetParam());
    rig.cell(1, 1)->currentChip->swapped = true;
    const EngineColor* color = rig.colorOf(GetParam());
    rig.hitWithSeed(color, 6, 5);
    // Each from its own cell, in the group's colour, with a tag of its own.
    const std::string type = GetParam() & FLAG_ALTERNATE ? "1" : "0";
    std::vector<std::string> expected;
    // The two cells outside the square, 0,1 and 3,2, launch first, followed by the square's four
    // cells row by row. The comparison is exact, so this order is part of what is tested.
    for (const char* at : {"0,1", "3,2", "1,1", "1,2", "2,1", "2,2"})
        expected.push_back("cell " + std::string(at) + " type " + type + " colour " +
                           std::to_string(color->index) + " order 0/1 hit 10/0/16 origin " + at +
                           " from match");
    EXPECT_EQ(rig.listener.created, expected);
    std::vector<int32_t> tags = rig.listener.tags;
    std::sort(tags.begin(), tags.end());
    // After sorting, equal tags would lie next to each other, so finding no such pair means the
    // six tags are distinct.
    EXPECT_EQ(std::adjacent_find(tags.begin(), tags.end()), tags.end());
    EXPECT_EQ(rig.field.clamManager().delayedUntil(), kNow + gameConstants().ClamMineExtraLockTime);
    // Each chooses after the launch delay and flies from its own cell.
    // Up to the last hit: the turn's later matches would need kinds this engine lacks.
    rig.board.engine.simulate(kNow + gameConstants().MissileDelay + 1);
    // Done in two steps because lastArrival is known only once the missiles have chosen their
    // targets, which happens after MissileDelay.
    rig.board.engine.simulate(rig.listener.lastArrival() + 1);
    std::vector<Launched> missiles;
    for (const auto& [row, column] : {std::pair{0, 1}, {3, 2}, {1, 1}, {1, 2}, {2, 1}, {2, 2}})
        missiles.push_back({rig.cell(row, column), 0});
    expectLaunchTimeline(rig.listener, gameConstants(), kNow, missiles);
    // From a match: the clams wait for the last hit.
    EXPECT_EQ(rig.field.clamManager().delayedUntil(),
              rig.listener.lastArrival() + gameConstants().ClamToggleDelayFromMissileHit);
}

INSTANTIATE_TEST_SUITE_P(Sets, SuperSquareTest,
                         ::testing::Values(FLAG_SUPER, FLAG_SUPER | FLAG_ALTERNATE));

TEST(BonusGenerationTest, ASwappedSuperBombHoldsTheClamsForTheWholeExplosion) {
    Rig rig("a../a../aaa", FLAG_SUPER);
    rig.cell(0, 0)->currentChip->swapped = true;
    rig.hitWithSeed(rig.colorOf(FLAG_SUPER), 3, 4);
    // The clams must be held for the sum of all wave times of the bomb, not just for the longest
    // wave.
    int32_t total = 0;
    for (const ExplosionWavePattern& wave : gameConstants().SuperBomb->waves())
        total += wave.time;
    EXPECT_EQ(rig.field.clamManager().delayedUntil(), kNow + total);
    EXPECT_EQ(rig.listener.count("134 onSuperchipBombExplodes"), 1);
}

}  // namespace
