#pragma once
// The player's moves and boosters on their way to the engine and back: the swap, use and
// booster tries with the feedback of a refusal, replay commands (each sequence checked whole
// first), the echo of every move the engine takes (held while the field submits one of its
// own, recorded once the engine has answered), the reactions to applied boosters and
// pre-level boosts, the booster highlight, the tutorial value of a swap and a character's
// bump. Owns the held echo, the swap and tutorial evaluations, the booster highlight and
// whether the current pre-level boost has changed a chip.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/Value.h"
#include "match3/engine/field/FieldRegion.h"
#include "match3/engine/move/InteractEvaluation.h"

namespace kestrel {
class DisplayObject;
}  // namespace kestrel

namespace match3 {

class BoosterMove;
class CharacterChip;
class Chip;
class ChipObject;
class EngineCell;
class EngineMove;
class GameField;
class InteractMoveSwap;
class PrelevelBoost;
class ReplayCommand;

class MoveReports {
public:
    // The field's engine and its engine-call boundary, whether it takes a move now, the
    // mapping of chips and cells, effects, tunables, clock, causes, record, hinter, observer,
    // overlay, the callback table and the player's idle time.
    explicit MoveReports(GameField& field) : f_(field) {}
    MoveReports(const MoveReports&) = delete;
    MoveReports& operator=(const MoveReports&) = delete;

    // The player's actions. Every try answers false, with no effect beyond the idle time and
    // the refusal's feedback, when the field or the engine cannot take the action now, or
    // inside an engine call.
    //
    // A swap of two cells and a tap of one, with the feedback of a refusal ("SwapFail" and,
    // for a swap, by reason: the bounce-back for "no-match", "ChipUnswappable" otherwise)
    // and the level's unsuccessful-swap actions.
    bool trySwap(EngineCell& from, EngineCell& to);
    bool tryUse(EngineCell& cell);
    // The boosters on a cell: refused on a cell that is not playable.
    bool tryBoosterHammer(int32_t row, int32_t column);
    bool tryBoosterCross(int32_t row, int32_t column);
    bool tryBoosterMallet(int32_t row, int32_t column);
    bool tryBoosterFrogLine(int32_t row, int32_t column);
    bool tryBoosterWand(int32_t row, int32_t column);
    bool tryBoosterShuffle();
    // A refused pair shows "ChipUnswappable" on the source chip only.
    bool tryBoosterHand(EngineCell& source, EngineCell& target);
    // The shared steps of a booster try (then applyBooster); the caller keeps the move.
    bool tryBooster(BoosterMove& booster);
    // Any engine move: refused unless the field and the engine take one now, outside an engine
    // call; then processing begins, a checkpoint is asked for, the clock restarts and the move
    // goes to the engine's move processor. Answers the engine's result; the echo of a refused
    // move leaves the play record as it was. The caller keeps the move.
    bool submitMove(EngineMove& move);
    // The engine submission of a booster the tries have let through.
    bool applyBooster(BoosterMove& booster);
    // A special action of the level's script: only while the field and the engine wait for a
    // move, the script answers the action and every parameter is a number or a text (the
    // triggers take no flags); then processing begins and the action is recorded. False, with
    // nothing recorded, otherwise.
    bool peformSpecialAction(const std::string& action, const kestrel::ValueArray& params = {});
#if defined(GEMVALE_DEVELOPER)
    // The developer try: destroys the cell's content (the game counts as cheated); only with
    // the developer flag "developer" set and while the field and the engine wait for a move.
    bool tryDebugDestroy(EngineCell& cell, bool cascade);
#endif
    // The router set or cleared the selection (empty: none): the screen marks it and the
    // playable cells are highlighted with its button while one is selected.
    void onBoosterSelected(const std::string& booster);
    // What a swap does, for tutorials: "use_" and the higher kind of a combo with a plain
    // chip, the two kinds of any other combo joined by "_", "match3" for a plain match; none
    // for a swap the engine refuses or off the active cells.
    std::optional<std::string> evaluateSwapTutorialValue(const InteractMoveSwap& swap);
    // A replay's command: a special action, or a move sequence whose first move is submitted
    // and whose later moves are queued in the engine at their ticks. A sequence is checked
    // whole first (a move in each entry, ticks not negative and not decreasing, the later ones
    // not before the engine's clock); a refused one is reported as "submit-command" and
    // nothing of it is submitted. Any other command is refused by name.
    bool submitCommand(const ReplayCommand& command);

    // The field submits a move of its own: the engine's echo of it is held from here...
    void holdEcho();
    // ...until the engine has answered: the echo held (null for none), its tick in
    // heldEchoTimestamp.
    const EngineMove* releaseEcho();
    int32_t heldEchoTimestamp() const {
        return heldEchoTimestamp_;
    }

    // The engine's reports of moves, boosters and pre-level boosts.
    void moveSubmitted(EngineMove& move);
    void boosterApplied(BoosterMove& booster);
    void prelevelBoosterActivateBegins() {
        prelevelBoosterFired_ = false;
    }
    void prelevelBoosterChangesChip(const PrelevelBoost& boost, Chip* chip, Chip* newChip);
    void prelevelBoosterActivateEnd(const PrelevelBoost& boost);
    void characterBumps(CharacterChip& character, EngineCell& cell);
    // The current pre-level boost has changed a chip.
    bool prelevelBoosterFired() const {
        return prelevelBoosterFired_;
    }

private:
    // The submission shared by moves and boosters.
    bool submitToEngine(EngineMove& move);
    // The level's unsuccessful-swap actions, while the field waits for a move.
    void unsuccessfulSwap();
    // The old chip's object leaves and the new chip's arrives, once the shot boost has landed.
    void showPrelevelMorph(ChipObject* leaving, Chip* newChip);
    // The position of a cell's object, else of the cell on the board.
    void cellPosition(const EngineCell& cell, double& x, double& y) const;

    GameField& f_;
    bool holdingEcho_ = false;
    const EngineMove* heldEcho_ = nullptr;
    int32_t heldEchoTimestamp_ = 0;
    // The evaluations of swaps and of tutorial values, kept apart from the engine's own.
    InteractEvaluation swapEvaluation_;
    InteractEvaluation tutorialEvaluation_;
    // The booster highlight: the playable cells and the booster's button.
    FieldRegion boosterRegion_;
    std::vector<kestrel::DisplayObject*> boosterObjects_;
    bool prelevelBoosterFired_ = false;
};

}  // namespace match3
