// A failure in the middle of a batch, then a reset and a new play: whatever the failed batch
// held (match groups and their cells' marks, hit descriptors and queues, chips just made) is
// given back exactly once, the reset touches only live pieces, and the next play on recycled
// objects plays as on fresh ones. Run in the sanitizer build, a leak or a touch of an idle
// object fails the run.

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/chip/BombChip.h"
#include "match3/engine/field/chip/CoinChip.h"
#include "match3/engine/field/chip/CookieChip.h"
#include "match3/engine/field/chip/EngineChipBird.h"
#include "match3/engine/field/chip/EngineChipClam.h"
#include "match3/engine/field/chip/EngineChipEgg.h"
#include "match3/engine/field/chip/FoodChip.h"
#include "match3/engine/field/chip/GrassBallChip.h"
#include "match3/engine/field/chip/LineChip.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/chip/OmniChip.h"
#include "match3/engine/field/chip/TintChip.h"
#include "match3/engine/field/chip/WaferChip.h"
#include "match3/engine/field/chip/alt/AltBombChip.h"
#include "match3/engine/field/chip/alt/AltLineChip.h"
#include "match3/engine/field/chip/alt/AltMineChip.h"
#include "match3/engine/field/chip/alt/AltOmniChip.h"
#include "match3/engine/hit/HitQueue.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/match/MatchCell.h"
#include "match3/engine/match/MatchGroup.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/level/Direction.h"
#include "utils/FreeList.h"

using namespace match3;
using namespace match3::testing;

namespace {

// A run of four, matched at once (a match group, its hit and a line chip made for it), while
// the 'c' falls into the empty cell below it and the chips on top fall into the run's place.
constexpr const char* kBoard = R"(
    b d . e c
    a a a a .
)";

// Passes every report on to the board's recorder and throws at the n-th report of one kind.
class FailingListener : public IMatch3EngineListener {
public:
    FailingListener(IMatch3EngineListener& inner, std::string_view report, int32_t nth)
        : inner_(inner), report_(report), left_(nth) {}

#define MATCH3_TEST_FORWARD(slot, name, role, partner, params, args) \
    void name params override {                                      \
        inner_.name args;                                            \
        check(#name);                                                \
    }
    MATCH3_LISTENER_SLOTS(MATCH3_TEST_FORWARD)
#undef MATCH3_TEST_FORWARD

    bool failed = false;

private:
    void check(std::string_view name) {
        if (failed || name != report_ || --left_ > 0)
            return;
        failed = true;
        throw std::runtime_error("listener broke on " + report_);
    }

    IMatch3EngineListener& inner_;
    std::string report_;
    int32_t left_;
};

// How many objects of the kind are handed out now.
template <class T, bool Immortal>
size_t live() {
    size_t n = 0;
    auto& pool = Immortal ? kestrel::FreeList<T>::Immortal() : kestrel::FreeList<T>::Shared();
    pool.takenSince(0, [&n](T*) { ++n; });
    return n;
}

struct LiveCounts {
    size_t hits = live<HitSource, true>();
    size_t queues = live<HitQueue, false>();
    size_t groups = live<MatchGroup, true>();
    size_t members = live<MatchCell, true>();
    size_t chips = live<NormalChip, false>();
    size_t lines = live<LineChip, false>();

    bool operator==(const LiveCounts&) const = default;
};

void PrintTo(const LiveCounts& c, std::ostream* out) {
    *out << "hits " << c.hits << ", queues " << c.queues << ", groups " << c.groups << ", members "
         << c.members << ", chips " << c.chips << ", lines " << c.lines;
}

std::string play(AsciiBoard& board) {
    Match3Engine& engine = board.engine;
    for (int step = 0; step < 40; ++step) {
        if (engine.simulate(engine.timestamp() + 500) == Match3Engine::SimulationCompleted)
            break;
    }
    return board.listener.text() + board.dumpChips();
}

TEST(FailureRecoveryTest, AResetAfterAFailureMidBatchReleasesEverythingOnceAndPlayGoesOn) {
    std::string clean;
    {
        AsciiBoard board(kBoard);
        clean = play(board);
    }
    ASSERT_NE(clean.find("onSpawnBonus"), std::string::npos) << clean;

    struct Case {
        const char* report;
        int32_t nth;
    };
    const Case cases[] = {
        {"onChipFalls", 1},                // a fall begins
        {"onChipFallEnds", 1},             // a fall ends, before the scan
        {"onMatchGroupCellAdded", 2},      // a group half built
        {"onMatchGroupActivateBegin", 1},  // the group taken from its hit
        {"onApplyChipHitBegin", 2},        // a hit queue and its descriptor applying
        {"onChipDestroyed", 3},            // a matched chip going
        {"onSpawnBonus", 1},               // the bonus chip made and placed
        {"onMatchGroupActivateEnd", 1},    // the cells let go of the group
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.report) + " #" + std::to_string(c.nth));
        const LiveCounts before;
        {
            AsciiBoard board(kBoard);
            FailingListener failing(board.listener, c.report, c.nth);
            board.engine.setListener(&failing);
            EXPECT_THROW(play(board), std::runtime_error);
            ASSERT_TRUE(failing.failed);
            EXPECT_EQ(board.engine.failure(), "listener broke on " + std::string(c.report));
            board.engine.setListener(&board.listener);
            board.engine.reset();
            EXPECT_EQ(LiveCounts(), before);
        }
        AsciiBoard again(kBoard);
        EXPECT_EQ(play(again), clean);
    }
}

// What a failure may leave on the board for the reset: a chip owned by two cells, a cell still
// pointing at a chip and a match group that are back in their pools, a group no hit owns.
// Each live piece is released once and no idle one is touched.
TEST(FailureRecoveryTest, AResetReleasesOnlyLivePiecesAndEachOnce) {
    const LiveCounts before;
    {
        AsciiBoard board("a b c d\n");
        Field& field = board.field;
        EngineCell& owner = *board.cell(0, 0);
        EngineCell& second = *board.cell(0, 1);
        EngineCell& stale = *board.cell(0, 2);
        EngineCell& grouped = *board.cell(0, 3);

        second.extractChip(field)->dispose();
        second.incomingChip = owner.incomingChip;
        second.currentChip = owner.incomingChip;

        Chip* gone = stale.extractChip(field);
        gone->dispose();
        stale.incomingChip = gone;
        stale.currentChip = gone;

        MatchGroup* released = MatchGroup::Make(nullptr);
        released->addCell(&stale);
        MatchGroup* kept = MatchGroup::Make(nullptr);
        kept->addCell(&grouped);
        stale.match->dispose();
        stale.match = released;

        board.engine.reset();
        EXPECT_EQ(LiveCounts(), before);
        EXPECT_FALSE(kestrel::FreeList<MatchGroup>::isLive(kept));
    }
    AsciiBoard again(kBoard);
    AsciiBoard fresh(kBoard);
    EXPECT_EQ(play(again), play(fresh));
}

// A command that fails with a chip made and not yet put on the board, a hit descriptor and a
// hit queue in hand: the reset gives them back.
TEST(FailureRecoveryTest, WhatAFailedCommandMadeAndHeldIsReleasedByTheReset) {
    const LiveCounts before;
    {
        AsciiBoard board(kBoard);
        Field& field = board.field;
        EXPECT_THROW(board.engine.guarded([&] {
            LineChip::Make(field, Direction::Horizontal);
            HitQueue* queue = HitQueue::Begin(field);
            queue->addCell(board.cell(1, 0),
                           HitSource::Make(HitSource::ID_MATCH, 1, 0, 0, nullptr));
            throw std::runtime_error("command broke");
        }),
                     std::runtime_error);
        EXPECT_EQ(board.engine.failure(), "command broke");
        board.engine.reset();
        EXPECT_EQ(LiveCounts(), before);
    }
    AsciiBoard again(kBoard);
    AsciiBoard fresh(kBoard);
    EXPECT_EQ(play(again), play(fresh));
}

// A reference to a bonus chip forgets it once the chip went back to its pool, also when the
// pool hands the same memory out again.
TEST(FailureRecoveryTest, ReferencesToBonusChipsForgetRecycledChips) {
    AsciiBoard board(kBoard);
    Field& field = board.field;
    using MakeFn = Chip* (*)(Field&);
    const MakeFn makers[] = {
        [](Field& f) -> Chip* { return BombChip::Make(f); },
        [](Field& f) -> Chip* { return LineChip::Make(f, Direction::Horizontal); },
        [](Field& f) -> Chip* { return MineChip::Make(f); },
        [](Field& f) -> Chip* { return OmniChip::Make(f); },
        [](Field& f) -> Chip* { return TintChip::Make(f); },
        [](Field& f) -> Chip* { return AltBombChip::Make(f); },
        [](Field& f) -> Chip* { return AltLineChip::Make(f, Direction::Vertical); },
        [](Field& f) -> Chip* { return AltMineChip::Make(f); },
        [](Field& f) -> Chip* { return AltOmniChip::Make(f); },
    };
    for (size_t i = 0; i < std::size(makers); ++i) {
        SCOPED_TRACE(i);
        Chip* chip = makers[i](field);
        const BasePoolRef<Chip> ref(chip, chip->poolGeneration());
        ASSERT_EQ(ref.get(), chip);
        chip->dispose();
        Chip* again = makers[i](field);
        EXPECT_EQ(ref.get(), nullptr);
        again->dispose();
    }
}

TEST(FailureRecoveryTest, ObstacleChipsAFailedCommandMadeAreReleasedByTheReset) {
    AsciiBoard board(kBoard);
    Field& field = board.field;
    std::vector<BasePoolRef<Chip>> made;
    const auto note = [&made](Chip* chip) { made.emplace_back(chip, chip->poolGeneration()); };
    EXPECT_THROW(board.engine.guarded([&] {
        note(CoinChip::Make(field));
        note(WaferChip::Make(field, 2));
        note(CookieChip::Make(field, 1));
        note(GrassBallChip::Make(field, GrassBallChip::TYPE_PINK, 0));
        note(FoodChip::Make(field, 1));
        note(EngineChipBird::Make(field, 1));
        note(EngineChipClam::Make(field, true));
        note(EngineChipEgg::Make(field, 0, 1, 2));
        throw std::runtime_error("command broke");
    }),
                 std::runtime_error);
    for (const BasePoolRef<Chip>& chip : made)
        ASSERT_NE(chip.get(), nullptr);
    board.engine.reset();
    for (const BasePoolRef<Chip>& chip : made)
        EXPECT_EQ(chip.get(), nullptr) << "every kind goes back to its pool";
}

}  // namespace
