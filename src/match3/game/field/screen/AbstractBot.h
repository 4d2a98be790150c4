#pragma once
// A player that is not the person at the screen (an opponent, a replay, a test): the field
// steps it while it waits for a move. It knows its own field and the opponent's (which a
// playback may lack). Whoever makes a bot keeps it; the field only disposes it.

#include <string>

namespace match3 {

class GameField;

class AbstractBot {
public:
    AbstractBot(GameField* ownField, GameField* theirField)
        : ownField(ownField), theirField(theirField) {}
    AbstractBot() = default;
    virtual ~AbstractBot() = default;
    // Drops both fields: a disposed bot does nothing more.
    virtual void dispose() {
        ownField = nullptr;
        theirField = nullptr;
    }
    virtual void reset() {}
    // One frame while the field waits for a move; `accelerated` while it catches up missed
    // time.
    virtual void update(double /*dt*/, bool /*accelerated*/) {}
    // Writes what the bot is doing to the log, for error reports.
    virtual void logState() {}

    GameField* ownField = nullptr;
    GameField* theirField = nullptr;
};

}  // namespace match3
