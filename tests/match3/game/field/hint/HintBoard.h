#pragma once
// A small board on a headless field for the hint tests: an ASCII board's engine lent to the
// field, brought to its ready-for-move state, every cell loaded, the field's effects recorded
// (tests/match3/game/field/RecordingEffectsModule.h, each running 0.1 s) and the board
// tunables of the hint tests set. Goal pieces are placed with the helpers below.

#include <memory>
#include <string>
#include <vector>

#include "match3/engine/EngineState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/DiamondChip.h"
#include "match3/engine/goal/TaskManager.h"
#include "match3/engine/goal/type/TaskTypeRegistry.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/RecordingEffectsModule.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/hint/Hinter.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/level/GravityHintMode.h"
#include "match3/level/Level.h"
#include "support/FieldHarness.h"
#include "support/ResourceBundleWriter.h"

namespace match3::testsupport {

inline FieldHarness::OwnContent HintContent() {
    kestrel::testing::ResourceBundleWriter writer;
    writer.symbol("GameField.MissingObject", writer.compound({}));
    return {writer.content(),
            RecordingEffectsModule(
                {"DiamondHint", "FishHint", "GoldTileHint", "ChipGoalUnderHoneyHint",
                 "TileGoalUnderHoneyHint", "GravityHint", "ChipMoveHint", "ChipShakeHint"},
                {true, false, 0.1}),
            ""};
}

class HintBoard {
public:
    explicit HintBoard(const std::string& text)
        : board(std::make_unique<testing::AsciiBoard>(text)) {
        harness.start();
        GameConstants& c = harness.resources().gameConstants;
        c.FirstGoalHintDelay = 0.42;
        c.GoalHintMinShowTime = 0.63;
        c.GoalHintChangeTime = 0.37;
        c.BaseHintDelay = 0.53;
        c.LongHintDelay = 0.81;
        c.FirstHintShowTime = 0.92;
        c.OtherHintShowTime = 0.47;
        c.HintChangeTime = 0.33;
        c.GravityHintTravelTime = 0.27;
        c.GravityHintChangeTime = 0.44;
        c.GravityHintJoinInterval = 1;
        c.GoalHintEveryNthTurn = 2;
        c.MoveHintsMainLoop = 2;
        c.MoveHintsSecondaryPath = 1;
        settle();
        field().engine = &board->engine;
        field().reset();
        field().setInteractive(true);
        for (int32_t r = 0; r < board->rows; ++r)
            for (int32_t col = 0; col < board->columns; ++col)
                field().cells().loadCell(r, col);
        field().update(0, false);
        harness.takeRecordedEffects();
    }
    ~HintBoard() {
        field().reset();
        field().engine = nullptr;
    }

    GameField& field() { return harness.field(); }
    Hinter& hinter() { return field().hinter; }
    Match3Engine& engine() { return board->engine; }
    EngineCell& cell(int32_t row, int32_t column) { return *board->cell(row, column); }
    GameConstants& constants() { return harness.resources().gameConstants; }

    // Runs the engine's turn to its end.
    void settle() {
        for (int i = 0; i < 1000 && &engine().state() != &EngineState::ReadyForMove; ++i)
            engine().simulate(engine().timestamp() + 1000);
    }
    // The next turn, run to its end.
    void nextTurn() {
        engine().beginNextTurn();
        settle();
    }
    // The task types of the ids count for the goals.
    void trackGoals(const std::vector<std::string>& ids) {
        for (const std::string& id : ids)
            engine().field().taskManager().registerTracking(TaskTypeRegistry::Get(id));
    }
    // Puts the chip in the cell in place of the one there, and shows it.
    Chip& place(int32_t row, int32_t column, Chip* chip) {
        EngineCell& at = cell(row, column);
        field().cells().unloadCell(row, column);
        if (Chip* old = at.extractChip(engine().field()))
            old->dispose();
        at.putChip(engine().field(), chip);
        field().cells().loadCell(row, column);
        field().update(0, false);
        return *chip;
    }
    void placeDiamond(int32_t row, int32_t column) {
        place(row, column, DiamondChip::Make(engine().field()));
    }
    void setGravityMode(const GravityHintMode& mode) {
        board->instance.level->info.hintGravity = &mode;
    }
    // One frame: the field's effects advance, then the scheduler.
    void frame(double dt) {
        field().update(dt, false);
        hinter().update(dt);
    }

    FieldHarness harness{HintContent()};
    std::unique_ptr<testing::AsciiBoard> board;
};

}  // namespace match3::testsupport
