#pragma once
// The opponent that plays a pre-computed tree of move sequences for the level and seed: at
// each node it compares the player's score (looking through a running cascade to the score
// it will end with) with the scores the branches reach, and takes the branch its difficulty
// asks for. It never moves ahead of the player. A tree that is missing, unreadable or
// damaged, or a move that no longer fits the board, hands the field to the simple bot.
//
// The prediction runs the player's last turn from its checkpoint on an engine of the bot's
// own; a turn that cascades past 600 s of engine time is cut there, with the score reached.

#include <memory>
#include <optional>
#include <string>

#include "match3/engine/observer/NullListener.h"
#include "match3/game/opponent/DecisionTree.h"
#include "match3/game/opponent/SimpleBot.h"
#include "random/JavaLCG.h"

namespace kestrel {
class IVirtualFileSystem;
}

namespace match3 {

class Match3Engine;

class DecisionTreeBot final : public BaseBot {
public:
    static constexpr const char* Sender = "dtree-bot";
    static constexpr int32_t STATE_NULL = 0;
    static constexpr int32_t STATE_SUBMIT = 1;
    static constexpr int32_t STATE_AT_NODE = 2;
    // Engine ticks a prediction may simulate.
    static constexpr int32_t MaxPredictionTicks = 600 * 10000;

    DecisionTreeBot(kestrel::IVirtualFileSystem* vfs, GameField* ownField, GameField* theirField,
                    std::string name, BotDifficulty difficulty, bool close, double avgMoveTime);
    ~DecisionTreeBot() override;

    // The file's bytes arrived (also what the read does); the walk starts at the root.
    void onData(std::vector<uint8_t> bytes);
    // The file could not be read: logged, and the simple bot plays.
    void onMissing(const std::optional<std::string>& error);

    void reset() override;
    void dispose() override;
    bool move() override;

    bool reverted() const { return simpleBot_ != nullptr; }
    int32_t state() const { return state_; }
    // The player's score the prediction gives now.
    int32_t predictedScore();
    const std::optional<Decision>& lastDecision() const { return lastDecision_; }

private:
    class Reader;
    void revert();
    void startAtRoot();
    void damaged(size_t offset);
    int32_t scoreAtTurn(int32_t turn);

    kestrel::IVirtualFileSystem* vfs_;
    std::string name_;
    BotDifficulty difficulty_;
    bool close_;
    std::optional<DecisionTree> tree_;
    int32_t state_ = STATE_NULL;
    size_t node_ = 0;
    std::optional<Subtree> record_;
    int32_t moveIndex_ = 0;
    int32_t heldScore_ = 0;
    kestrel::JavaLCG rng_{1, 1};
    // Hears nothing of the prediction.
    NullListener quiet_;
    std::unique_ptr<Match3Engine> predictEngine_;
    std::unique_ptr<SimpleBot> simpleBot_;
    std::shared_ptr<Reader> reader_;
    std::optional<Decision> lastDecision_;
};

}  // namespace match3
