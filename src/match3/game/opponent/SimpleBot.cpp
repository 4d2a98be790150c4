/*
 * BaseBot::update gathers scaled time each frame and calls the virtual move once the thinking time
 * is reached and the other field allows it; a false result stops the bot until reset. SimpleBot
 * supplies a move by running its finder to the end on the engine's current board. Other bots also
 * call SimpleBot::move directly, which bypasses the pacing and needs only the own field.
 */
#include "match3/game/opponent/SimpleBot.h"

#include "config/DeveloperData.h"
#include "error/KestrelError.h"
#include "log/Logger.h"
#include "match3/engine/EngineRNG.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/hint/BestMoveFinder.h"
#include "match3/engine/move/MoveProcessor.h"
#include "match3/game/field/GameField.h"
#include "platform/Platform.h"
#if defined(GEMVALE_DEVELOPER)
#include "match3/game/bot/QAMoveFinder.h"
#endif

namespace match3 {

namespace {

bool DeveloperFlag([[maybe_unused]] const char* name) {
#if defined(GEMVALE_DEVELOPER)
    const auto flag = kestrel::DeveloperData::Instance().read(name);
    return flag && flag->isBool() && flag->asBool();
#else
    return false;
#endif
}

}  // namespace

BaseBot::BaseBot(GameField* ownField, GameField* theirField, double avgMoveTime)
    : AbstractBot(ownField, theirField), avgMoveTime_(avgMoveTime) {
    // The subclass's reset is not reached from here; a paced bot only needs its own.
    BaseBot::reset();
}

// Also brings back a bot that stopped for lack of a move, unless the developer flag holds it off.
void BaseBot::reset() {
    disabled_ = DeveloperFlag("nobot");
    time_ = 0;
    rollTimeMultiplier();
}

// Averaging makes middling think times common and extreme ones rare, unlike a single draw.
void BaseBot::rollTimeMultiplier() {
    double sum = 0;
    for (int i = 0; i < 6; ++i)
        sum += kestrel::platform::Platform::random().uniform();
    timeMultiplier_ = sum / 6;
}

void BaseBot::update(double dt, bool accelerated) {
    if (disabled_ || !ownField || !theirField || !ownField->engine || !theirField->engine)
        return;
    const Match3Engine& mine = *ownField->engine;
    const Match3Engine& theirs = *theirField->engine;
    const bool theirEnded = theirField->isEnded();
    if (avgMoveTime_ < 0)
        accelerated = true;
    if (!accelerated && mine.turn() == 0 && theirs.turn() <= mine.turn() && !theirEnded)
        return;
    // Positive when the other side has played more turns, so this bot is behind.
    const int32_t lead = theirs.turn() - mine.turn();
    const double speed = mine.movesLeft <= 2 ? 2 : 1;
    time_ += dt * speed / 1.15;
    double low = 0;
    double high = 0;
    if (lead > 0) {
        low = BehindThinkTimeMin;
        high = BehindThinkTimeMax;
    } else if (lead == 0) {
        high = 2 * avgMoveTime_;
    } else {
        high = 4 * avgMoveTime_;
    }
    // With an average of 3 and a multiplier of 0.5, the threshold is 0.25 when behind, 3 when
    // level and 6 when ahead.
    const double threshold = low + (high - low) * timeMultiplier_;
    const bool due = accelerated || time_ >= threshold || theirEnded;
    // Acceleration, or the other side having ended, satisfies only the first condition. While a
    // turn runs on the other field, the bot still needs a long enough wait or a big enough lag; at
    // a threshold of 3 that wait is 6.6.
    const bool allowed = !theirField->isTurnInProgress() ||
                         time_ >= MoveSimultaneouslyTimeMultiplier * threshold ||
                         lead >= MoveSimultaneouslyThreshold;
    if (!due || !allowed)
        return;
    if (!move())
        disabled_ = true;
    time_ = 0;
    rollTimeMultiplier();
}

// A BaseBot can be created by itself, but its first due move throws, so a paced bot has to
// override this.
bool BaseBot::move() {
    throw kestrel::KestrelError("not_implemented", "not implemented");
}

void BaseBot::logState() {
    kestrel::Log.info(
        "bot", "bot: time $(time), multiplier $(multiplier), disabled $(disabled)",
        kestrel::Record{{"time", time_}, {"multiplier", timeMultiplier_}, {"disabled", disabled_}});
}

SimpleBot::SimpleBot(GameField* ownField, GameField* theirField, double avgMoveTime)
    : BaseBot(ownField, theirField, avgMoveTime) {
#if defined(GEMVALE_DEVELOPER)
    if (DeveloperFlag("developer"))
        finder_ = std::make_unique<QAMoveFinder>();
#endif
    // Covers both a normal build and a developer build with the flag off, so finder_ is never null
    // after construction.
    if (!finder_)
        finder_ = std::make_unique<BestMoveFinder>();
}

SimpleBot::~SimpleBot() = default;

bool SimpleBot::move() {
    if (!ownField || !ownField->engine)
        return false;
    Match3Engine& engine = *ownField->engine;
    // A copy of the engine's generator: the choice follows the board and the engine's own
    // sequence is not advanced.
    rng_.scrambleFrom(engine.rng().rng());
    finder_->start(engine.field(), rng_, engine.hint().suggestion);
    finder_->finish();
    EngineMove* best = finder_->hasMove() ? finder_->getBestMove() : nullptr;
    if (!best)
        return false;
    // A set target receives the move instead of the engine, so no turn is started from here.
    if (target_)
        target_(*best);
    else
        engine.moveProcessor().submitMove(*best);
    return true;
}

}  // namespace match3
