/*
 * Each apply builds one kind of bot and passes it to the shared install, which keeps ownership in
 * the controller and gives the field a plain pointer. Mode and difficulty texts are turned into
 * values in the constructors, which throw on an unknown one, so apply works from settings already
 * checked. An absent second field reaches the bot as a null pointer. Applying again builds a fresh
 * bot from the stored settings.
 */
#include "match3/game/opponent/Match3Controllers.h"

#include <stdexcept>
#include <utility>

#include "match3/game/field/GameField.h"
#include "match3/game/opponent/DecisionTreeBot.h"
#include "match3/game/opponent/ReplayBots.h"

namespace match3 {

// The field may be gone by now: the match is over.
BotMatch3Controller::~BotMatch3Controller() = default;

void BotMatch3Controller::install(IGameFieldWidget& mine, std::unique_ptr<AbstractBot> bot,
                                  bool interactive) {
    GameField& field = mine.presenter();
    // The old bot is taken off its field only if the field still holds it; a bot set there since
    // by someone else stays.
    if (field_ && bot_ && field_->bot() == bot_.get())
        field_->setBot(nullptr);
    field.setInteractive(interactive);
    field.setBot(bot.get());
    field_ = &field;
    // Must come last: the assignment destroys the previous bot, which the field may have pointed
    // to until now, and it empties the parameter that setBot reads above.
    bot_ = std::move(bot);
}

void SimpleBotController::apply(IGameFieldWidget& mine, IGameFieldWidget* theirs) {
    install(mine,
            std::make_unique<SimpleBot>(&mine.presenter(), theirs ? &theirs->presenter() : nullptr,
                                        avgMoveTime_),
            false);
}

ReplayBotController::ReplayBotController(std::shared_ptr<GameReplay> replay, double avgMoveTime,
                                         const std::string& mode)
    : replay_(std::move(replay)), avgMoveTime_(avgMoveTime) {
    if (mode == "play_replay")
        mode_ = 2;
    else if (mode == "show_replay")
        mode_ = 1;
    else if (mode == "debug_repeat")
        mode_ = 0;
    else
        throw std::invalid_argument("invalid replay bot mode");
}

void ReplayBotController::apply(IGameFieldWidget& mine, IGameFieldWidget* theirs) {
    GameField* other = theirs ? &theirs->presenter() : nullptr;
    if (mode_ == 2) {
        // The recording is already in memory and comes through setReplay, so this bot gets no file
        // system.
        auto bot = std::make_unique<ReplayBot>(nullptr, &mine.presenter(), other, avgMoveTime_);
        bot->setReplay(replay_);
        install(mine, std::move(bot), false);
    } else {
        // Only mode 0 leaves the field interactive, so that the person can play on from the
        // repeated position.
        install(mine, std::make_unique<PlaybackBot>(&mine.presenter(), other, replay_, mode_),
                mode_ == 0);
    }
}

DecisionTreeController::DecisionTreeController(kestrel::IVirtualFileSystem* vfs, std::string name,
                                               const std::string& difficulty, bool close,
                                               double avgMoveTime)
    : vfs_(vfs), name_(std::move(name)), close_(close), avgMoveTime_(avgMoveTime) {
    const auto parsed = ParseBotDifficulty(difficulty);
    if (!parsed)
        throw std::invalid_argument("invalid bot difficulty");
    difficulty_ = *parsed;
}

void DecisionTreeController::apply(IGameFieldWidget& mine, IGameFieldWidget* theirs) {
    install(mine,
            std::make_unique<DecisionTreeBot>(vfs_, &mine.presenter(),
                                              theirs ? &theirs->presenter() : nullptr, name_,
                                              difficulty_, close_, avgMoveTime_),
            false);
}

}  // namespace match3
