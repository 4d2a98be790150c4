#pragma once
// The player's field on a small board, under a stage the user-interface input controller
// drives: stage > "primary_field" > the field's view, and beside the widget a button "other"
// at (850, 0) to (950, 100). The view is 800 × 600 at the stage's origin, shown at scale 1
// around the centre of cell (2, 2), so the centre of cell (row, column) is at stage point
// (172 + 114 column, 72 + 114 row). The board waits for a move with 20 moves left; the
// router sends its moves to a receiver that notes the calls (calls()) and answers `answer`.

#include <cstdint>
#include <string>
#include <vector>

#include "display/events/EventTestKit.h"
#include "display/events/UserInputController.h"
#include "match3/engine/EngineState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/move/EngineMove.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/interaction/GameFieldInteraction.h"
#include "match3/game/field/interaction/IFieldMoves.h"
#include "match3/game/field/view/GameFieldView.h"
#include "support/FieldHarness.h"

namespace match3::testsupport {

// No match anywhere; the swap (0,2)-(1,2) makes one.
inline constexpr const char* PlainBoard =
    "a b c a b\n"
    "c c a b c\n"
    "a b b c a\n"
    "b c a b c\n"
    "a b c a b\n";

// Notes the moves the interaction makes, each with its cells, and answers the set answer.
class RecordingMoves final : public IFieldMoves {
public:
    bool trySwap(EngineCell& from, EngineCell& to) override {
        return note("trySwap " + At(from) + " " + At(to));
    }
    bool tryUse(EngineCell& cell) override { return note("tryUse " + At(cell)); }
#if defined(GEMVALE_DEVELOPER)
    bool tryDebugDestroy(EngineCell& cell, bool cascade) override {
        return note("tryDebugDestroy " + At(cell) + (cascade ? " cascade" : ""));
    }
#endif
    bool submitMove(EngineMove& move) override {
        return note("submitMove " + std::string(move.getTypeID()));
    }
    bool tryBoosterHammer(int32_t row, int32_t column) override {
        return note("tryBoosterHammer " + At(row, column));
    }
    bool tryBoosterCross(int32_t row, int32_t column) override {
        return note("tryBoosterCross " + At(row, column));
    }
    bool tryBoosterMallet(int32_t row, int32_t column) override {
        return note("tryBoosterMallet " + At(row, column));
    }
    bool tryBoosterFrogLine(int32_t row, int32_t column) override {
        return note("tryBoosterFrogLine " + At(row, column));
    }
    bool tryBoosterWand(int32_t row, int32_t column) override {
        return note("tryBoosterWand " + At(row, column));
    }
    bool tryBoosterShuffle() override {
        return note("tryBoosterShuffle");
    }
    bool tryBoosterHand(EngineCell& source, EngineCell& target) override {
        return note("tryBoosterHand " + At(source) + " " + At(target));
    }
    void onBoosterSelected(const std::string& booster) override {
        calls.push_back("onBoosterSelected " + booster);
    }

    std::vector<std::string> calls;
    bool answer = false;

private:
    static std::string At(int32_t row, int32_t column) {
        return std::to_string(row) + "," + std::to_string(column);
    }
    static std::string At(const EngineCell& cell) {
        return At(cell.row, cell.column);
    }
    bool note(std::string call) {
        calls.push_back(std::move(call));
        return answer;
    }
};

class InteractionRig {
public:
    static constexpr double CellSize = 114;

    explicit InteractionRig(const char* text = PlainBoard) : board(text) {
        while (&board.engine.state() != &EngineState::ReadyForMove &&
               board.engine.simulate(board.engine.timestamp() + 100000) !=
                   Match3Engine::SimulationCompleted) {
        }
        board.engine.movesLeft = 20;
        harness.start();
        stage->appendChild(widget.get());
        stage->appendChild(other.get());
        other->transform().setX(850);
        widget->appendChild(&harness.view());
        input.resize(1000, 1000, 1000, 1000);
        field().engine = &board.engine;
        field().reloadFromEngine();
        field().setInteractive(true);
        view().setScale(1);
        view().setCenter(2 * CellSize, 2 * CellSize);
        field().interaction.setMoves(&moves);
    }
    ~InteractionRig() {
        widget->removeFromParent();
        harness.view().removeFromParent();
    }

    GameField& field() { return harness.field(); }
    GameFieldView& view() { return harness.view(); }
    GameFieldInteraction& interaction() { return field().interaction; }
    SwapInteraction& swap() { return interaction().swapInteraction(); }
    EngineCell* cell(int32_t row, int32_t column) { return board.field.getActiveCell(row, column); }

    // The stage point of a board point.
    static double StageX(double boardX) { return 400 - 2 * CellSize + boardX; }
    static double StageY(double boardY) { return 300 - 2 * CellSize + boardY; }

    // A new touch down at the board point; its input id.
    int32_t down(double x, double y) {
        const int32_t id = input.beginInput();
        input.moveTouch(id, StageX(x), StageY(y));
        input.beginTouch(id);
        input.process();
        return id;
    }
    void move(int32_t id, double x, double y) {
        input.moveTouch(id, StageX(x), StageY(y));
        input.process();
    }
    void up(int32_t id, double x, double y) {
        move(id, x, y);
        input.endTouch(id);
        input.endInput(id);
        input.process();
    }
    // A tap on the centre of a cell.
    void tap(int32_t row, int32_t column) {
        up(down(column * CellSize, row * CellSize), column * CellSize, row * CellSize);
    }
    // A touch at a stage point, pressed and released there.
    void tapStage(double x, double y) {
        const int32_t id = input.beginInput();
        input.moveTouch(id, x, y);
        input.beginTouch(id);
        input.process();
        input.endTouch(id);
        input.endInput(id);
        input.process();
    }

    // The move operations called since the last call, without the booster reports.
    std::vector<std::string> calls() { return take(false); }
    // The booster reports since the last call (other calls are dropped).
    std::vector<std::string> boosterReports() { return take(true); }
    void setAnswer(bool answer) { moves.answer = answer; }

    // First, so that it outlives the field whose router sends to it.
    RecordingMoves moves;
    testing::AsciiBoard board;
    FieldHarness harness;
    kestrel::DisplayObjectRef stage = kestrel::eventkit::Make("stage", 0, 0, 1000, 1000);
    kestrel::DisplayObjectRef widget = kestrel::eventkit::Make("primary_field");
    kestrel::DisplayObjectRef other = kestrel::eventkit::Make("other", 0, 0, 100, 100);
    kestrel::UserInputController input{stage.get()};

private:
    std::vector<std::string> take(bool boosters) {
        std::vector<std::string> out;
        for (std::string& line : moves.calls) {
            if ((line.rfind("onBoosterSelected", 0) == 0) == boosters)
                out.push_back(std::move(line));
        }
        moves.calls.clear();
        return out;
    }
};

}  // namespace match3::testsupport
