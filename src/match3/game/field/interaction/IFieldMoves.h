#pragma once
// The field's move operations as the interaction calls them. The router forwards to its field's
// moves' handler unless another receiver is put in its place (setMoves), as the interaction's
// tests do to see which moves a touch makes without an engine taking them.

#include <cstdint>
#include <string>

namespace match3 {

class EngineCell;
class EngineMove;

class IFieldMoves {
public:
    virtual ~IFieldMoves() = default;
    virtual bool trySwap(EngineCell& from, EngineCell& to) = 0;
    virtual bool tryUse(EngineCell& cell) = 0;
#if defined(GEMVALE_DEVELOPER)
    virtual bool tryDebugDestroy(EngineCell& cell, bool cascade) = 0;
#endif
    virtual bool submitMove(EngineMove& move) = 0;
    // The boosters, as the moves' handler's tries of the same names.
    virtual bool tryBoosterHammer(int32_t row, int32_t column) = 0;
    virtual bool tryBoosterCross(int32_t row, int32_t column) = 0;
    virtual bool tryBoosterMallet(int32_t row, int32_t column) = 0;
    virtual bool tryBoosterFrogLine(int32_t row, int32_t column) = 0;
    virtual bool tryBoosterWand(int32_t row, int32_t column) = 0;
    virtual bool tryBoosterShuffle() = 0;
    virtual bool tryBoosterHand(EngineCell& source, EngineCell& target) = 0;
    // The booster selection changed; "" when it is cleared.
    virtual void onBoosterSelected(const std::string& booster) = 0;
};

}  // namespace match3
