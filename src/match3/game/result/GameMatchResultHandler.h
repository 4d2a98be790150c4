#pragma once
// How the screen controller reports a match's outcome: at most one "ready to finish", then
// one finish or the yield, after which the controller lets the handler go.

#include "match3/game/result/GameResultData.h"

namespace match3 {

class GameMatchResultHandler {
public:
    virtual ~GameMatchResultHandler() = default;
    virtual void dispose() = 0;
    virtual void onMatchFinishedPVP(const GameResultPVPData& result) = 0;
    virtual void onMatchFinishedPVE(const GameResultPVEData& result) = 0;
    virtual void onMatchYielded() = 0;
    virtual void onReadyToFinish() = 0;
};

}  // namespace match3
