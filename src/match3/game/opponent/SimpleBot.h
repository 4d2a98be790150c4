#pragma once
// The paced bots. BaseBot decides when the next move is made, so that the bot feels like a
// person playing beside the player: it waits for the opponent's first move, thinks for a time
// rolled around its average move time (shorter when behind, longer when ahead, twice as fast
// with two or fewer moves left), and waits for the opponent's cascade to settle unless it has
// thought 2.2 times its threshold or is three turns behind. SimpleBot plays the best move of
// a move finder, searched whole within one frame.

#include <functional>
#include <memory>
#include <utility>

#include "match3/game/field/screen/AbstractBot.h"
#include "random/JavaLCG.h"

namespace match3 {

class EngineMove;
class IMoveFinder;

class BaseBot : public AbstractBot {
public:
    static constexpr int MoveSimultaneouslyThreshold = 3;
    static constexpr double MoveSimultaneouslyTimeMultiplier = 2.2;
    static constexpr double BehindThinkTimeMin = 0;
    static constexpr double BehindThinkTimeMax = 0.5;

    // A negative average makes every call accelerated.
    BaseBot(GameField* ownField, GameField* theirField, double avgMoveTime);

    void reset() override;
    void update(double dt, bool accelerated) override;
    void logState() override;
    // One move now; false when there is none at all (the bot then stops for good).
    virtual bool move();

    double time() const { return time_; }
    double timeMultiplier() const { return timeMultiplier_; }
    bool disabled() const { return disabled_; }

protected:
    // The mean of six draws of the platform's random source.
    void rollTimeMultiplier();

    double avgMoveTime_;
    double time_ = 0;
    double timeMultiplier_ = 0;
    bool disabled_ = false;
};

class SimpleBot final : public BaseBot {
public:
    SimpleBot(GameField* ownField, GameField* theirField, double avgMoveTime);
    ~SimpleBot() override;

    // Where the chosen move goes. Unset, it is submitted to the own engine's move processor,
    // which starts the turn; a measurement of the bot's own work hands it elsewhere.
    using MoveTarget = std::function<void(EngineMove&)>;

    bool move() override;
    IMoveFinder& finder() const { return *finder_; }
    void setMoveTarget(MoveTarget target) { target_ = std::move(target); }

private:
    std::unique_ptr<IMoveFinder> finder_;
    MoveTarget target_;
    kestrel::JavaLCG rng_;
};

}  // namespace match3
