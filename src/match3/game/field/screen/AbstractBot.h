#pragma once
// A player that is not the person at the screen (an opponent, a replay, a test): the field
// steps it while it waits for a move.
// Issue 68 builds the rest.

#include <string>

namespace match3 {

class AbstractBot {
public:
    virtual ~AbstractBot() = default;
    // One frame while the field waits for a move; `accelerated` while it catches up missed
    // time.
    virtual void update(double dt, bool accelerated) = 0;
    // Writes what the bot is doing to the log, for error reports.
    virtual void logState() {}
    virtual void dispose() {}
};

}  // namespace match3
