// The bonus effects in a game: the board "views-bonus-effects" (tests/tools/level_fixtures.py)
// played through the field harness, one scripted swap at a time: two mines (missiles), an omni
// chip and a tint chip each with a plain chip (their singularities' effects), a tint chip with
// an omni chip (a meganuke), two omni chips (a nuke) and a super chip closing a line of five
// super chips (a super nuke). Each swap goes off in the engine and makes its effect on the
// presenter, and once the board has settled every effect has left: the field holds as many
// objects as before the first swap. The board store of the speed figures is used, whose sparks
// live once (the test store's emit until they are stopped, and would stay on the board); the
// effects' templates are wrapped to count what each kind made.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "display/atlas/DisplayTemplate.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/observer/RecordingListener.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/effect/NukeResources.h"
#include "match3/game/field/effect/OmniEffectResources.h"
#include "match3/game/field/effect/TintEffectResources.h"
#include "match3/game/field/effect/missile/MissileView.h"
#include "match3/game/field/interaction/MoveReports.h"
#include "match3/game/field/report/FieldReportHandlers.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "support/FieldHarness.h"
#include "support/SequenceRandom.h"

namespace match3 {
namespace {

using kestrel::testing::SequenceRandom;
using testsupport::FieldHarness;

constexpr const char* Board = GEMVALE_TEST_DATA "/levels/views-bonus-effects.match3";
constexpr double Frame = 1.0 / 60;

// The speed figures' board store: its sparks live once, as a played board's bursts do, and its
// chips come to rest.
constexpr const char* BenchStore = GEMVALE_TEST_DATA "/field-bench-store";

// Counts into `made` the instances made from the template it stands for.
class CountingTemplate final : public kestrel::DisplayTemplate {
public:
    CountingTemplate(kestrel::DisplayTemplatePtr of, int& made) : of_(std::move(of)), made_(made) {}
    kestrel::DisplayObjectRef createInstance() const override {
        ++made_;
        return of_->createInstance();
    }
    void findAtlases(std::vector<kestrel::AtlasPtr>& atlases) const override {
        of_->findAtlases(atlases);
    }

private:
    const kestrel::DisplayTemplatePtr of_;
    int& made_;
};

// The template's instances are counted into `made` (an absent template stays absent).
void Count(kestrel::DisplayTemplatePtr& slot, int& made) {
    if (slot)
        slot = std::make_shared<CountingTemplate>(slot, made);
}

class BonusEffectsGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.start();
        GameFieldResources& r = harness.resources();
        NukeResources* kinds[] = {&r.nukeEffect, &r.meganukeEffect, &r.supernukeEffect};
        for (size_t k = 0; k < std::size(kinds); ++k)
            for (kestrel::DisplayTemplatePtr* slot :
                 {&kinds[k]->windupEffect, &kinds[k]->explosionEffect, &kinds[k]->endEffect})
                Count(*slot, nukes[k]);
        for (OmniEffectResources* omni : {&r.omniEffect, &r.altOmniEffect})
            for (kestrel::DisplayTemplatePtr& start : omni->effect_start)
                Count(start, omnis);
        for (kestrel::DisplayTemplatePtr& start : r.tintEffect.effect_start)
            Count(start, tints);
        Count(r.missileParticle, missiles);
    }

    GameField& field() { return harness.field(); }
    bool ready() { return field().state() == GameField::StateReadyForMove; }
    // Whether a missile is drawn this frame.
    bool missileDrawn() {
        for (const FieldHarness::DrawnView& drawn : harness.frame())
            if (dynamic_cast<const MissileView*>(drawn.view))
                return true;
        return false;
    }
    int reports(const std::string& name) const {
        const std::string key = " " + name + "(";
        return static_cast<int>(std::count_if(
            recorder.lines().begin(), recorder.lines().end(),
            [&key](const std::string& line) { return line.find(key) != std::string::npos; }));
    }

    // Hears the engine until the harness has gone.
    RecordingListener recorder;
    FieldHarness harness{BenchStore, FieldHarness::Gpu::Headless};
    // The effects made, by kind: nukes, meganukes and super nukes; omni and tint effects;
    // missiles.
    int nukes[3] = {0, 0, 0};
    int omnis = 0;
    int tints = 0;
    int missiles = 0;
};

TEST_F(BonusEffectsGameTest, EachSwapFiresItsEffectsAndEveryEffectLeavesTheBoard) {
    struct Swap {
        const char* name;
        int32_t fromRow, fromColumn, toRow, toColumn;
        // The engine's report that the bonus went off, and the presenter's effect it makes.
        const char* report;
        const int* effect;
    };
    const Swap swaps[] = {
        {"two mines", 0, 4, 0, 5, "onMissileCreated", &missiles},
        {"an omni chip with a purple chip", 4, 0, 5, 0, "onChipSpawnsSingularity", &omnis},
        {"a tint chip with an orange chip", 5, 6, 6, 6, "onChipSpawnsSingularity", &tints},
        {"a tint chip with an omni chip", 0, 9, 1, 9, "onChipsCombineBegin", &nukes[1]},
        {"two omni chips", 0, 0, 1, 0, "onChipsCombineBegin", &nukes[0]},
        {"a line of five super chips", 8, 6, 9, 6, "onSuperchipOmniSpawnsExplosion", &nukes[2]},
    };
    SequenceRandom random(SequenceRandom::Golden(97));
    harness.loadGame(Board, 1, FieldHarness::ConstantsFile, &recorder);
    field().setInteractive(true);
    ASSERT_TRUE(harness.stepUntil([this] { return ready(); }, Frame, 600));
    const size_t start = field().objectCount();
    Field& board = harness.engine().field();
    // The chips of each move, found again where they have fallen to.
    std::vector<std::pair<Chip*, Chip*>> pairs;
    for (const Swap& swap : swaps)
        pairs.emplace_back(board.getActiveCell(swap.fromRow, swap.fromColumn)->currentChip,
                           board.getActiveCell(swap.toRow, swap.toColumn)->currentChip);
    const auto cellOf = [&board](const Chip* chip) -> EngineCell* {
        for (int32_t r = 0; r < 10; ++r)
            for (int32_t c = 0; c < 10; ++c)
                if (EngineCell* cell = board.getActiveCell(r, c); cell && cell->currentChip == chip)
                    return cell;
        return nullptr;
    };
    for (size_t i = 0; i < std::size(swaps); ++i) {
        const Swap& swap = swaps[i];
        SCOPED_TRACE(swap.name);
        recorder.clear();
        const int madeBefore = *swap.effect;
        EngineCell* from = cellOf(pairs[i].first);
        EngineCell* to = cellOf(pairs[i].second);
        ASSERT_TRUE(from && to) << "the move's chips are on the board";
        ASSERT_TRUE(field().handlers().moves().trySwap(*from, *to));
        bool missileSeen = false;
        bool played = false;
        int frames = 0;
        for (; frames < 3000 && !(played && ready() && field().objectCount() == start); ++frames) {
            harness.step(Frame);
            played = played || !ready();
            missileSeen = missileSeen || missileDrawn();
        }
        EXPECT_TRUE(played) << "the swap was played";
        EXPECT_GT(reports(swap.report), 0);
        EXPECT_GT(*swap.effect, madeBefore) << "the presenter made the effect";
        if (swap.effect == &missiles) {
            EXPECT_TRUE(missileSeen) << "a missile was drawn";
        }
        EXPECT_TRUE(ready());
        EXPECT_EQ(field().objectCount(), start) << "after " << frames << " frames";
    }
}

}  // namespace
}  // namespace match3
