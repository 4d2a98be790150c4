#include <gtest/gtest.h>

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
#include "match3/engine/field/chip/alt/AltMineChip.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/match/BonusElement.h"
#include "match3/engine/match/MatchCell.h"
#include "match3/engine/match/MatchGroup.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/engine/support/GameConstants.h"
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

struct GoldenCase {
    const char* name;
    const char* picture;
    int32_t seedHigh;
    int32_t seedLow;
    const char* swapped;
    int32_t flags;
    const char* members;
    const char* elements;
    const char* submatch;
    int32_t words;
    const char* state;
};

constexpr int32_t FLAG_ALTERNATE = 1;
constexpr int32_t FLAG_SUPER = 2;
constexpr int32_t FLAG_HAS_TINT = 4;

const GoldenCase kCases[] = {
#include "match3/engine/match/BonusGenerationGolden.h"
};

constexpr int32_t kNow = 1000;
constexpr int32_t kMoved = 500;

std::string pos(const EngineCell* cell) {
    return cell ? std::to_string(cell->row) + "," + std::to_string(cell->column) : "none";
}

std::string chipText(const Chip* chip) {
    if (!chip)
        return "super";
    if (chip->getKind() == &ChipKind::Line)
        return "line-" + std::string(static_cast<const LineChip*>(chip)->direction()->id);
    return chip->getDescription();
}

// Writes each element handed to the observer as chip@spawn:cells, and the members of the hit
// group with their sub-match numbers when its hit ends.
class BonusListener : public RecordingListener {
public:
    void onSpawnBonus(BonusElement* element) override {
        RecordingListener::onSpawnBonus(element);
        std::string text = chipText(element->spawnChip) + "@" + pos(element->spawnCell) + ":";
        for (BonusCell* b = element->firstCell; b; b = b->next)
            text += (b == element->firstCell ? "" : " ") + pos(b->cell);
        elements += (elements.empty() ? "" : " | ") + text;
    }
    void onMatchGroupActivateBegin(MatchGroup* group) override {
        RecordingListener::onMatchGroupActivateBegin(group);
        group_ = group;
    }
    void onMatchGroupActivateEnd() override {
        members.clear();
        submatch.clear();
        for (MatchCell* m = group_->firstCell; m; m = m->nextCell) {
            members += (members.empty() ? "" : " ") + pos(m->cell);
            submatch += (submatch.empty() ? "" : " ") + std::to_string(m->submatch_id);
        }
        RecordingListener::onMatchGroupActivateEnd();
    }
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
    explicit Rig(const std::string& picture, int32_t flags = 0,
                 const EngineConstants* constants = nullptr)
        : board(text(picture), 7, factory(flags),
                flags & FLAG_ALTERNATE ? &EnginePresetRegistry::OrbhavenNew : nullptr),
          field(board.field) {
        if (constants)
            board.engine.setConstants(constants);
        board.engine.setListener(&listener);
        int32_t row = 0, column = 0;
        for (char ch : picture) {
            if (ch == '/') {
                ++row;
                column = 0;
                continue;
            }
            if (ch == 'n') {
                auto* cover = new FakeCover(3);
                cover->actThrough = false;
                board.cell(row, column)->putCover(field, cover);
            }
            ++column;
        }
        for (EngineCell* cell : field.allCells())
            cell->randomOrder = (cell->row * 37 + cell->column * 11) % 101;
        // The pictures hold matches and hanging chips; nothing may be matched by a scan or
        // fall before the test hits its group.
        field.validateQueuedCells();
        field.lockMatchesForColor(EngineColor::AllMask, 100000);
    }
    ~Rig() { board.engine.setListener(&board.listener); }

    // Cells outside the group hold chips of slot 1, so that nothing hangs over a gap.
    static std::string text(std::string picture) {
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
    static AsciiBoard::ChipFactory factory(int32_t flags) {
        const bool super = flags & FLAG_SUPER;
        return [super](Field& f, EngineCell&, int32_t slot) -> Chip* {
            return NormalChip::Make(f)->withColor(
                f.colorSet().atIndex(super && slot == 0 ? EngineColor::SuperIndex : slot));
        };
    }

    // Runs the action inside an event at the tick.
    void at(int32_t tick, std::function<void()> action) {
        board.engine.queueEvent(tick, TestEvent::Make(nullptr, "at", Event::LAYER_NORMAL, true,
                                                      [action](Match3Engine&) { action(); }));
        board.engine.simulate(tick + 1);
    }
    // The group of every chip of the colour, in row order.
    MatchGroup* groupOf(const EngineColor* color, int32_t minRow = 0, int32_t maxRow = 1000) {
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
            board.engine.rng().initialize(high, low);
            field.hitMatchGroup(group);
            state = board.engine.rng().stateToString();
        });
        return state;
    }
    EngineCell* cell(int32_t row, int32_t column) { return board.cell(row, column); }

    BonusListener listener;
    AsciiBoard board;
    Field& field;
};

class GoldenTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenTest, ElementsSubmatchesAndDrawsFollowTheRules) {
    const GoldenCase& c = GetParam();
    const std::string picture =
        std::string(c.picture) + (c.flags & FLAG_HAS_TINT ? "/...../..a../aaaaa" : "");
    Rig rig(picture, c.flags);
    const EngineColor* color = rig.colorOf(c.flags);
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
        rig.cell(row, column)->lastMovedType = EngineCell::LAST_MOVED_SWAP;
    }
    std::string state;
    if (c.flags & FLAG_HAS_TINT) {
        // A super-colour enclave hit earlier at the same tick, with no scan in between.
        rig.at(kNow, [&] {
            rig.field.hitMatchGroup(rig.groupOf(color, 3));
            ASSERT_TRUE(rig.field.matchScanner.hasTint());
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
    kestrel::JavaLCG words(c.seedHigh, c.seedLow);
    for (int32_t i = 0; i < c.words; ++i)
        words.generate();
    EXPECT_EQ(words.stateToString(), state) << c.words << " generator words";
    for (EngineCell* cell : rig.field.allCells())
        EXPECT_FALSE(cell->matched) << pos(cell);
}

INSTANTIATE_TEST_SUITE_P(Bonuses, GoldenTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
