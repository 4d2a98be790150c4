#pragma once
// The side controllers of a match that put someone other than the person on a field: the
// simple bot, a recorded game (played as the opponent, shown, or repeated to play on from)
// and the decision tree. Each owns the bot it installs; a controller applied again replaces
// its bot. The controller must outlive the match.

#include <memory>
#include <string>

#include "match3/game/field/screen/AbstractBot.h"
#include "match3/game/opponent/DecisionTree.h"
#include "match3/game/screen/GameScreenParts.h"

namespace kestrel {
class IVirtualFileSystem;
}

namespace match3 {

class GameReplay;

class BotMatch3Controller : public Match3Controller {
public:
    ~BotMatch3Controller() override;
    AbstractBot* bot() const { return bot_.get(); }

protected:
    // Installs the bot on the field, which stops being the person's.
    void install(IGameFieldWidget& mine, std::unique_ptr<AbstractBot> bot, bool interactive);

private:
    GameField* field_ = nullptr;
    std::unique_ptr<AbstractBot> bot_;
};

class SimpleBotController final : public BotMatch3Controller {
public:
    explicit SimpleBotController(double avgMoveTime) : avgMoveTime_(avgMoveTime) {}
    void apply(IGameFieldWidget& mine, IGameFieldWidget* theirs) override;

private:
    double avgMoveTime_;
};

class ReplayBotController final : public BotMatch3Controller {
public:
    // Modes: "play_replay" (2, the replay bot), "show_replay" (1) and "debug_repeat" (0) (the
    // playback bot); any other text raises std::invalid_argument "invalid replay bot mode".
    ReplayBotController(std::shared_ptr<GameReplay> replay, double avgMoveTime,
                        const std::string& mode);
    void apply(IGameFieldWidget& mine, IGameFieldWidget* theirs) override;
    int mode() const { return mode_; }

private:
    std::shared_ptr<GameReplay> replay_;
    double avgMoveTime_;
    int mode_;
};

class DecisionTreeController final : public BotMatch3Controller {
public:
    // A difficulty text that names none raises std::invalid_argument "invalid bot difficulty".
    DecisionTreeController(kestrel::IVirtualFileSystem* vfs, std::string name,
                           const std::string& difficulty, bool close, double avgMoveTime);
    void apply(IGameFieldWidget& mine, IGameFieldWidget* theirs) override;

private:
    kestrel::IVirtualFileSystem* vfs_;
    std::string name_;
    BotDifficulty difficulty_;
    bool close_;
    double avgMoveTime_;
};

}  // namespace match3
