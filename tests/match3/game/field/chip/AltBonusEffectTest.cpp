// The pre-explosions of the alternate bonus set as the board shows them: the effects on the
// chip and its cell, which one the chip keeps as its dead effect, and the shove around it.

#include "match3/game/field/effect/AltBonusEffect.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lua/LuaState.h"
#include "match3/debug/CrashHandler.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/chip/BombChip.h"
#include "match3/engine/field/chip/LineChip.h"
#include "match3/engine/field/chip/alt/AltBombChip.h"
#include "match3/engine/field/chip/alt/AltLineChip.h"
#include "match3/engine/field/chip/alt/AltMineChip.h"
#include "match3/engine/field/chip/alt/AltOmniChip.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/RecordingEffectsModule.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/chip/ChipView.h"
#include "match3/game/field/effect/ExplosionReports.h"
#include "match3/game/field/report/FieldReportHandlers.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Direction.h"
#include "support/FieldHarness.h"
#include "support/ResourceBundleWriter.h"

namespace match3 {
namespace {

using testing::AsciiBoard;
using testsupport::FieldHarness;
using Lines = std::vector<std::string>;

// The harness content for this fixture: a resource bundle with one symbol, an empty compound, and
// a generated effects module that covers the ids below. The expected effect strings of the test's
// cases are these ids followed by their arguments; "Activate" is the one the test launches itself.
FieldHarness::OwnContent Content() {
    const std::vector<std::string> ids = {"AltMineExplodeCell",     "AltMineExplode",
                                          "AltLineExplodeCell",     "AltLineExplode",
                                          "AltLineLineExplodeCell", "AltLineLineExplode",
                                          "AltLineBombExplodeCell", "AltLineBombExplode",
                                          "AltBombExplodeCell",     "AltBombExplode",
                                          "AltBombBombExplodeCell", "AltBombBombExplode",
                                          "AltOmniExplode",         "Activate"};
    kestrel::testing::ResourceBundleWriter writer;
    writer.symbol("GameField.MissingObject", writer.compound({}));
    return {writer.content(), testsupport::RecordingEffectsModule(ids, {true, true, 0.1}), ""};
}

// Joins a real engine board to the harness's game field, so that a chip put on the board also gets
// an object on the field where its cell is loaded. Effects are read back from the harness and
// shoves from the explosion reports, both as lists of strings.
class AltBonusEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.start();
        // The crash reports are shared state outside the fixture; clearing them here lets the
        // test's closing check speak for this test alone.
        CrashHandler::clear();
        // The engine has to be in place before the cells are loaded below, since they are loaded
        // from its board.
        field().engine = &board->engine;
        field().reset();
        field().handlers().explosions().recordBlasts(true);
        // Column 3 stays unloaded.
        for (int32_t r = 0; r < 3; ++r)
            for (int32_t c = 0; c < 3; ++c)
                field().cells().loadCell(r, c);
        // Whatever loading the cells launched is dropped here, so that each test starts with an
        // empty record.
        field().update(0);
        takeEffects();
    }
    // The board is declared after the harness and so destroyed before it. The field therefore lets
    // go of the engine here, after a reset that still has it.
    void TearDown() override {
        field().reset();
        field().engine = nullptr;
        CrashHandler::clear();
    }

    GameField& field() { return harness.field(); }
    // Puts the chip on the cell in place of the one there and returns it. The old chip goes in
    // steps: its object leaves the cells and is released, the field runs an update of no length,
    // and only then is the chip taken off the board and disposed. An empty cell skips all this.
    Chip& place(int32_t row, int32_t column, Chip* chip) {
        EngineCell& at = *board->cell(row, column);
        if (Chip* old = at.currentChip) {
            if (ChipObject* object = field().cells().removeChipEntity(*old))
                object->allowRemove();
            field().update(0);
            at.extractChip(board->field);
            old->dispose();
        }
        at.putChip(board->field, chip);
        // A cell of column 3 has no mapping, so its chip stands on the board alone, without an
        // object on the field.
        if (field().cells().getCellMapping(at))
            field().cells().appearChip(&at, *chip);
        return *chip;
    }
    Lines takeEffects() { return harness.takeRecordedEffects(); }
    // Turns the recorded shoves into text such as "LineHor@1,3": the pattern's name, then row and
    // column.
    Lines takeBlasts() {
        // Held by reference because the names are found by the address of each constant; the slots
        // of a copy would match no recorded pattern.
        const GameConstants& c = field().constants;
        const std::pair<const std::shared_ptr<const BlastPattern>*, const char*> names[] = {
            {&c.BlastBomb, "Bomb"},         {&c.BlastBombBomb, "BombBomb"},
            {&c.BlastLineHor, "LineHor"},   {&c.BlastLineVer, "LineVer"},
            {&c.BlastLineLine, "LineLine"}, {&c.BlastLineBomb, "LineBomb"}};
        Lines out;
        for (const ExplosionReports::AppliedBlast& blast :
             field().handlers().explosions().takeBlasts()) {
            // Stays "?" when the pattern is none of the six, which then fails the comparison with
            // a readable text.
            std::string name = "?";
            for (const auto& [slot, text] : names)
                if (slot == blast.pattern)
                    name = text;
            out.push_back(name + "@" + std::to_string(blast.row) + "," +
                          std::to_string(blast.column));
        }
        return out;
    }

    FieldHarness harness{Content()};
    std::unique_ptr<AsciiBoard> board = std::make_unique<AsciiBoard>(R"(
        a b c d
        b c d e
        c d e f
    )");
};

TEST_F(AltBonusEffectTest, EachKindRunsItsEffectsAndShoves) {
    Field& f = board->field;
    enum Kind { Mine, Line, Bomb, Omni };
    struct Case {
        const char* name;
        Kind kind;
        // Called when the case's turn comes, so each chip is made just before it is placed.
        std::function<Chip*(Field&)> make;
        int32_t column;  // 3: outside the loaded part
        Lines effects;
        // What is expected of the chip's object: it has a dead effect, its activation effect is
        // gone, its view is raised. The rows without an object leave these unchecked.
        bool dying, deactivated, elevated;
        Lines blasts;
    };
    // The partners of the melds, off the board.
    std::vector<Chip*> partners;
    // Gives a maker for a line chip: meld 2 joins it with a line, 3 with a bomb, any other value
    // with nothing. The direction is captured by reference, so it must outlive the cases, which a
    // temporary would not.
    const auto line = [&partners](const Direction& d, int meld) {
        return [&partners, &d, meld](Field& f) -> Chip* {
            AltLineChip* chip = AltLineChip::Make(f, d);
            if (meld == 2)
                chip->meldWithLine(
                    f, *partners.emplace_back(LineChip::Make(f, Direction::Horizontal)));
            else if (meld == 3)
                chip->meldWithBomb(f, *partners.emplace_back(BombChip::Make(f)));
            return chip;
        };
    };
    // In the line rows the flag in the effect's argument is true for a horizontal chip and false
    // for a vertical one. The cross line's cell effect and the large line's take no argument, so
    // there the direction shows in the chip's effect alone.
    const Case cases[] = {
        {"mine",
         Mine,
         [](Field& f) -> Chip* { return AltMineChip::Make(f); },
         1,
         {"AltMineExplodeCell()", "AltMineExplode()"},
         true,
         true,
         false,
         {}},
        {"line across",
         Line,
         line(Direction::Horizontal, 0),
         1,
         {"AltLineExplodeCell(true)", "AltLineExplode(true)"},
         true,
         false,
         false,
         {"LineHor@1,1"}},
        {"line down",
         Line,
         line(Direction::Vertical, 0),
         1,
         {"AltLineExplodeCell(false)", "AltLineExplode(false)"},
         true,
         false,
         false,
         {"LineVer@1,1"}},
        {"cross line",
         Line,
         line(Direction::Vertical, 2),
         1,
         {"AltLineLineExplodeCell()", "AltLineLineExplode(false)"},
         true,
         false,
         false,
         {"LineLine@1,1"}},
        {"large line",
         Line,
         line(Direction::Vertical, 3),
         1,
         {"AltLineBombExplodeCell()", "AltLineBombExplode(false)"},
         true,
         false,
         false,
         {"LineBomb@1,1"}},
        {"large line across",
         Line,
         line(Direction::Horizontal, 3),
         1,
         {"AltLineBombExplodeCell()", "AltLineBombExplode(true)"},
         true,
         false,
         false,
         {"LineBomb@1,1"}},
        {"bomb",
         Bomb,
         [](Field& f) -> Chip* { return AltBombChip::Make(f); },
         1,
         {"AltBombExplodeCell()", "AltBombExplode()"},
         true,
         true,
         false,
         {"Bomb@1,1"}},
        {"super bomb",
         Bomb,
         [&partners](Field& f) -> Chip* {
             AltBombChip* chip = AltBombChip::Make(f);
             // The partner is stored and passed on in one step: emplace_back returns the stored
             // pointer, and the loop at the end of the test disposes it.
             chip->meldWithBomb(f, *partners.emplace_back(AltBombChip::Make(f)));
             return chip;
         },
         1,
         {"AltBombBombExplodeCell()", "AltBombBombExplode()"},
         true,
         true,
         false,
         {"BombBomb@1,1"}},
        {"omni",
         Omni,
         [](Field& f) -> Chip* { return AltOmniChip::Make(f); },
         1,
         {"AltOmniExplode()"},
         false,
         false,
         true,
         {}},
        // Without an object: no effect at all, the shove still.
        {"unloaded mine",
         Mine,
         [](Field& f) -> Chip* { return AltMineChip::Make(f); },
         3,
         {},
         false,
         false,
         false,
         {}},
        {"unloaded line",
         Line,
         line(Direction::Horizontal, 0),
         3,
         {},
         false,
         false,
         false,
         {"LineHor@1,3"}},
        {"unloaded bomb",
         Bomb,
         [](Field& f) -> Chip* { return AltBombChip::Make(f); },
         3,
         {},
         false,
         false,
         false,
         {"Bomb@1,3"}},
        {"unloaded omni",
         Omni,
         [](Field& f) -> Chip* { return AltOmniChip::Make(f); },
         3,
         {},
         false,
         false,
         false,
         {}},
    };
    // All cases but the unloaded ones share the cell at row 1, column 1; place() clears away the
    // chip of the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chip& chip = place(1, c.column, c.make(f));
        ChipObject* object = field().cells().getObjectMapping(chip);
        ASSERT_EQ(object != nullptr, c.column < 3);
        // The object is given an activation effect first; without one, the check that it is gone
        // would pass for any chip.
        if (object)
            object->activate(object->runFX("Activate"));
        // Drops the record of "Activate" and any shove so far, leaving just what the pre-explosion
        // adds.
        takeEffects();
        takeBlasts();
        AltBonusEffect& effect = field().handlers().explosions().altBonusEffect;
        // The handler is called directly rather than through an engine explosion, so the chip is
        // still on its cell when the results are checked.
        switch (c.kind) {
            case Mine:
                effect.preAltMineExplosion(chip);
                break;
            case Line:
                effect.preAltLineExplosion(chip);
                break;
            case Bomb:
                effect.preAltBombExplosion(chip);
                break;
            case Omni:
                effect.preAltOmniExplosion(chip);
                break;
        }
        // Compares whole lists, so order and number count too: the cell's effect must come before
        // the chip's, and an extra launch fails.
        EXPECT_EQ(takeEffects(), c.effects);
        EXPECT_EQ(takeBlasts(), c.blasts);
        if (object) {
            EXPECT_EQ(object->deadFX() != nullptr, c.dying);
            EXPECT_EQ(object->activatedFX() == nullptr, c.deactivated) << "activation effect";
            EXPECT_EQ(object->view()->elevated(), c.elevated);
            if (c.elevated) {
                EXPECT_EQ(object->view()->sortLayer(), SortLayer::ChipElevated);
            }
        }
        field().update(0.2);
    }
    // Covers all the cases at once, as the reports are not cleared between them.
    EXPECT_TRUE(CrashHandler::reports().empty());
    for (Chip* partner : partners)
        partner->dispose();
}

}  // namespace
}  // namespace match3
