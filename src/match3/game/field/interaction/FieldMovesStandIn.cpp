// Stand-ins of the field's move operations for its interaction, until the field submits
// moves itself: each makes nothing, warns naming the move, notes the call and answers the
// set answer.

#include <string>

#include "log/Logger.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/move/EngineMove.h"
#include "match3/game/field/GameField.h"

namespace match3 {

namespace {

std::string At(const EngineCell& cell) {
    return std::to_string(cell.row) + "," + std::to_string(cell.column);
}

bool Note(GameField::MovesStandIn& standIn, const std::string& call) {
    kestrel::Log.warning("match3",
                         "GameField: $(call) is not made: the field does not make moves yet",
                         kestrel::Record{{"call", call}});
    standIn.calls.push_back(call);
    return standIn.answer;
}

}  // namespace

bool GameField::trySwap(EngineCell& from, EngineCell& to) {
    return Note(movesStandIn, "trySwap " + At(from) + " " + At(to));
}

bool GameField::tryUse(EngineCell& cell) {
    return Note(movesStandIn, "tryUse " + At(cell));
}

#if defined(GEMVALE_DEVELOPER)
void GameField::tryDebugDestroy(EngineCell& cell, bool cascade) {
    Note(movesStandIn, "tryDebugDestroy " + At(cell) + (cascade ? " cascade" : ""));
}
#endif

bool GameField::submitMove(EngineMove& move) {
    return Note(movesStandIn, "submitMove " + std::string(move.getTypeID()));
}

void GameField::onBoosterSelected(const std::string& booster) {
    movesStandIn.calls.push_back("onBoosterSelected " + booster);
}

bool GameField::onTouched() {
    return !speech.isBlocking();
}

}  // namespace match3
