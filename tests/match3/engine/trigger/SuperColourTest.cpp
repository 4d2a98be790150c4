/*
 * Runs the super bomb, super omni and super tint effects on small drawn boards and checks what
 * they report, when the follow-up trigger starts and which settings reach it. A Rig builds the
 * board and queues the effect as an event at kStart. The test then advances the simulation in
 * steps and, between or during them, reads the listener's lines and the field's running triggers.
 * The announcement comes on the starting tick and the follow-up trigger after the effect's own
 * delay, so the order of these steps matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "match3/engine/ColorSet.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/KernelFakes.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/match/BonusElement.h"
#include "match3/engine/support/AlternatePreset.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/engine/support/GameConstants.h"
#include "match3/engine/trigger/BombTrigger.h"
#include "match3/engine/trigger/NukePattern.h"
#include "match3/engine/trigger/SingularityConfig.h"
#include "match3/engine/trigger/SingularityTrigger.h"
#include "match3/engine/trigger/SuperBombTrigger.h"
#include "match3/engine/trigger/SuperOmniTrigger.h"
#include "match3/engine/trigger/SuperTintTrigger.h"

using namespace match3;
using namespace match3::testing;

namespace {

constexpr int32_t kStart = 100;

// Slot 0 of the pictures is the super colour.
AsciiBoard::ChipFactory superChips() {
    return [](Field& f, EngineCell&, int32_t slot) -> Chip* {
        return NormalChip::Make(f)->withColor(
            f.colorSet().atIndex(slot == 0 ? EngineColor::SuperIndex : slot));
    };
}

struct Rig {
    explicit Rig(const char* picture, const Match3EnginePreset* preset = nullptr,
                 const EngineConstants* constants = nullptr)
        : board(picture, 7, superChips(), preset), field(board.field) {
        // Null keeps the constants the engine already has, which the tests then compare with
        // gameConstants().
        if (constants)
            board.engine.setConstants(constants);
        // Pictures such as "aaa" put equal chips in a row, which could match by themselves and
        // disturb the board. The lock lasts until tick 100000, later than any tick these tests run
        // to; the latest is 90000.
        field.validateQueuedCells();
        field.lockMatchesForColor(EngineColor::AllMask, 100000);
    }
    void at(int32_t tick, std::function<void()> action) {
        // The action is copied into the event, but whatever it captured by reference must still be
        // alive when the tick comes.
        board.engine.queueEvent(tick, TestEvent::Make(nullptr, "at", Event::LAYER_NORMAL, true,
                                                      [action](Match3Engine&) { action(); }));
    }
    // Starts the effect at kStart from the cells, the first being the bonus cell.
    void start(void (*run)(Field&, BonusCell*, int32_t, int32_t), std::vector<EngineCell*> cells,
               int32_t colorMask, int32_t flags) {
        // The cells are copied into the event, while the rig is held by a bare pointer and so must
        // outlive the simulation of kStart.
        at(kStart, [this, run, cells, colorMask, flags] {
            // The element lives only inside this event. It is disposed as soon as run returns, so
            // the delayed half of an effect has to work from what it took during that call.
            BonusElement* element = BonusElement::Make();
            for (EngineCell* c : cells)
                element->addCell(c);
            run(field, element->firstCell, colorMask, flags);
            element->dispose();
        });
    }
    // Stops short of the given tick: an explosion due at kStart + SuperBombDelay is still absent
    // after running to that tick and present after running to one more.
    void runUntil(int32_t tick) { board.engine.simulate(tick); }
    // Keeps the order of the reports, so back() on the result is the newest matching line. The
    // match is on any substring, which lets "Superchip" collect both the announcement and the
    // spawn report.
    std::vector<std::string> heard(const std::string& part) const {
        std::vector<std::string> out;
        for (const std::string& line : board.listener.lines()) {
            if (line.find(part) != std::string::npos)
                out.push_back(line);
        }
        return out;
    }
    // Returns the first bomb found. Null means that no BombTrigger is running, which the tests use
    // to show that the delay has not yet passed.
    BombTrigger* explosion() const {
        for (Trigger* trigger : field.runningTriggers()) {
            if (auto* bomb = dynamic_cast<BombTrigger*>(trigger))
                return bomb;
        }
        return nullptr;
    }

    // Must stay declared before field, because members are initialised in declaration order and
    // field is bound to a part of the board.
    AsciiBoard board;
    Field& field;
};

TEST(SuperColourTest, TheSuperBombIsAnnouncedAtOnceAndExplodesAfterItsDelay) {
    Rig rig("aaa");
    const EngineConstants& constants = gameConstants();
    rig.start(&SuperBombTrigger::Run, {rig.board.cell(0, 1)}, 0, HitSource::FLAG_JAM);
    rig.runUntil(kStart + constants.SuperBombDelay);
    EXPECT_EQ(rig.heard("Superchip"),
              (std::vector<std::string>{"134 onSuperchipBombExplodes(EngineCell#1)"}));
    EXPECT_EQ(rig.explosion(), nullptr);
    rig.runUntil(kStart + constants.SuperBombDelay + 1);
    EXPECT_EQ(rig.heard("Superchip").back(),
              "133 onSuperchipBombSpawnsExplosion(EngineCell#1, BombTrigger#1)");
    BombTrigger* bomb = rig.explosion();
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->cell, rig.board.cell(0, 1));
    EXPECT_EQ(bomb->pattern, constants.SuperBomb.get());
    EXPECT_EQ(bomb->colorMask, 0);
    EXPECT_EQ(bomb->hitFlags, HitSource::FLAG_JAM);
    EXPECT_EQ(bomb->hitSourceId, HitSource::ID_SUPERCHIP_BOMB);
    EXPECT_NE(bomb->tag, 0);
}

TEST(SuperColourTest, WithNoDelayTheAnnouncementStillComesFirst) {
    // Declared before the rig so that the constants outlive the engine that is given a pointer to
    // them.
    auto constants = parseGameConstants();
    constants->SuperBombDelay = 0;
    Rig rig("aaa", nullptr, constants.get());
    rig.start(&SuperBombTrigger::Run, {rig.board.cell(0, 0)}, 0, 0);
    // With a delay of 0 both halves fall on tick 100, so a single run to 101 shows both, and the
    // expected list fixes their order.
    rig.runUntil(kStart + 1);
    EXPECT_EQ(rig.heard("Superchip"),
              (std::vector<std::string>{
                  "134 onSuperchipBombExplodes(EngineCell#1)",
                  "133 onSuperchipBombSpawnsExplosion(EngineCell#1, BombTrigger#1)"}));
}

// The parameter picks the piece set: false for the default preset, true for the alternate pieces.
class SuperOmniTest : public ::testing::TestWithParam<bool> {};

TEST_P(SuperOmniTest, TheSuperOmniSetsOffTheLeftNukeAndHoldsTheUltimates) {
    const bool alternate = GetParam();
    Rig rig("aaaaa", alternate ? &alternatePiecesPreset() : nullptr);
    const EngineConstants& constants = gameConstants();
    const int32_t superMask = rig.field.colorSet().getSuperColor()->colorMask;
    rig.start(&SuperOmniTrigger::Run, {rig.board.cell(0, 2)}, superMask,
              HitSource::FLAG_ENERGYCUBE);
    const int32_t explodeAt = kStart + constants.SuperOmniDelay;
    rig.runUntil(explodeAt);
    EXPECT_EQ(rig.heard("Superchip"),
              (std::vector<std::string>{"136 onSuperchipOmniExplodes(EngineCell#1)"}));
    // The ultimates stay free while the omni waits; the hold begins only with the explosion.
    EXPECT_FALSE(rig.field.isUltimateLocked());
    rig.runUntil(explodeAt + 1);
    EXPECT_EQ(rig.heard("Superchip").back(),
              "135 onSuperchipOmniSpawnsExplosion(EngineCell#1, BombTrigger#1)");
    BombTrigger* nuke = rig.explosion();
    ASSERT_NE(nuke, nullptr);
    EXPECT_EQ(nuke->pattern, &constants.OmniOmni->left);
    EXPECT_EQ(nuke->colorMask, 0) << "the matched colour is not carried";
    // The energycube flag is handed on from the start call, and the second flag depends on the
    // piece set.
    EXPECT_EQ(nuke->hitFlags,
              HitSource::FLAG_ENERGYCUBE |
                  (alternate ? HitSource::FLAG_NUCLEAR : HitSource::FLAG_SEPARATE_MULTIHIT));
    EXPECT_EQ(nuke->hitSourceId, HitSource::ID_NUKE);
    // The hold is counted from the explosion and not from kStart, so SuperOmniDelay is already
    // part of explodeAt.
    EXPECT_EQ(rig.field.getUltimateUnlockTime(), explodeAt + constants.OmniOmniPropagationTime +
                                                     constants.OmniOmniUnlockDelay +
                                                     constants.OmniOmniUltimateUnlockDelay);
}

INSTANTIATE_TEST_SUITE_P(Sets, SuperOmniTest, ::testing::Bool());

TEST(SuperColourTest, TheSuperTintPaintsEveryOtherColourIntoTheSuperColour) {
    Rig rig("abcd\naaef");
    const EngineConstants& constants = gameConstants();
    const EngineColor* super = rig.field.colorSet().getSuperColor();
    // These are the three "a" cells, already in the super colour. (1, 0) goes first because the
    // first cell added becomes the bonus cell.
    std::vector<EngineCell*> shape = {rig.board.cell(1, 0), rig.board.cell(0, 0),
                                      rig.board.cell(1, 1)};
    rig.start(&SuperTintTrigger::Run, shape, super->colorMask, HitSource::FLAG_JAM);
    const int32_t explodeAt = kStart + constants.SuperTintDelay;
    rig.runUntil(kStart + 1);
    EXPECT_EQ(rig.heard("Superchip"),
              (std::vector<std::string>{"137 onSuperchipTintExplodes(EngineCell#1)"}));
    EXPECT_EQ(rig.board.cell(1, 0)->releaseTimestamp, explodeAt) << "the bonus cell waits";
    // The checks run as an event within the simulation, one tick after the singularity is due. A
    // failed ASSERT here leaves only the lambda, and the rest of the test still runs.
    rig.at(explodeAt + 1, [&] {
        SingularityTrigger* singularity = nullptr;
        for (Trigger* trigger : rig.field.runningTriggers()) {
            if (auto* s = dynamic_cast<SingularityTrigger*>(trigger))
                singularity = s;
        }
        ASSERT_NE(singularity, nullptr);
        EXPECT_EQ(singularity->cell, rig.board.cell(1, 0));
        EXPECT_EQ(singularity->type, SingularityTrigger::TYPE_TINT);
        EXPECT_EQ(singularity->activationColor, super);
        EXPECT_EQ(singularity->fusedColor, super);
        EXPECT_EQ(singularity->hitFlags, HitSource::FLAG_JAM);
        // The bonus cell was already held until explodeAt, so only a positive unlock time makes
        // the loop below prove that the singularity extended the hold.
        EXPECT_GT(SingularityConfig::Instance.unlock_time, 0);
        for (EngineCell* cell : shape)
            EXPECT_GE(cell->releaseTimestamp, explodeAt + SingularityConfig::Instance.unlock_time);
    });
    rig.runUntil(explodeAt + 2);
    EXPECT_EQ(rig.heard("Superchip").back(),
              "138 onSuperchipTintSpawnsSingularity(EngineCell#1, SingularityTrigger#1)");
    // Before the test's match lock ends: the painted row would match.
    rig.runUntil(90000);
    EXPECT_TRUE(rig.field.runningTriggers().empty()) << "the singularity has ended";
    // The five cells drawn as b to f. The three "a" cells are left out, since they had the super
    // colour from the start and would prove nothing.
    for (const auto& [row, column] : {std::pair{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}}) {
        const Chip* chip = rig.board.cell(row, column)->incomingChip;
        ASSERT_NE(chip, nullptr);
        EXPECT_EQ(chip->getColor(), super) << row << "," << column;
    }
}

}  // namespace
