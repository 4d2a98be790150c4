/*
 * Plays a bot's turns from a decision tree read from the virtual file system, and falls back to a
 * SimpleBot when the tree cannot be used. Once the bytes arrive the walk stands at the root;
 * move() then decides on a record at a node, submits one of its swaps per call, and follows the
 * record to the next node when they are used up. Decisions need the player's score, which comes
 * from the play record for ended turns and from a private engine that plays ahead for the current
 * one. After a fallback move() goes straight to the simple bot.
 */
#include "match3/game/opponent/DecisionTreeBot.h"

#include <exception>
#include <utility>

#include "log/Logger.h"
#include "match3/engine/EngineState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/move/MoveProcessor.h"
#include "match3/engine/move/interact/InteractMoveSwap.h"
#include "match3/engine/snapshot/EngineLoader.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/record/GamePlayRecord.h"
#include "match3/game/opponent/ReplayBots.h"
#include "match3/replay/GameReplay.h"
#include "match3/replay/ReplayCommandMoveSequence.h"
#include "match3/replay/ReplayMove.h"
#include "vfs/IVirtualFileSystem.h"

namespace match3 {

// Receives the file on the bot's behalf and may outlive it: it holds itself through `self` until
// the read ends, and a null `bot` means nobody is waiting any more. The bytes are kept when ready
// and delivered at the end of the read.
class DecisionTreeBot::Reader final : public kestrel::IVFSReadFileCallback {
public:
    explicit Reader(DecisionTreeBot* bot) : bot(bot) {}
    void onReadFileBegin(kestrel::IVFSReadFileOperation&) override {}
    void onReadFileNotFound(kestrel::IVFSReadFileOperation&) override {
        if (bot)
            bot->onMissing(std::nullopt);
    }
    void onReadFileCanceled(kestrel::IVFSReadFileOperation&) override {}
    void onReadFileError(kestrel::IVFSReadFileOperation&, const kestrel::KestrelError& e) override {
        if (bot)
            bot->onMissing(std::string(e.what()));
    }
    void onReadFileReady(kestrel::IVFSReadFileOperation&, const kestrel::ByteArray& data) override {
        bytes.assign(data.view().begin(), data.view().end());
        ready = true;
    }
    void onReadFileEnd(kestrel::IVFSReadFileOperation&) override {
        if (bot && ready)
            bot->onData(std::move(bytes));
        // May drop the last reference to this reader, so no member may be touched after it.
        self.reset();
    }

    DecisionTreeBot* bot;
    std::vector<uint8_t> bytes;
    bool ready = false;
    std::shared_ptr<Reader> self;
};

DecisionTreeBot::DecisionTreeBot(kestrel::IVirtualFileSystem* vfs, GameField* ownField,
                                 GameField* theirField, std::string name, BotDifficulty difficulty,
                                 bool close, double avgMoveTime)
    : BaseBot(ownField, theirField, avgMoveTime),
      vfs_(vfs),
      name_(std::move(name)),
      difficulty_(difficulty),
      close_(close) {
    // With no file system no read starts, and move() then answers true without playing a swap.
    if (!vfs_)
        return;
    // A name that could leave the trees' folder is no tree.
    if (!ReplayBot::IsSafeName(name_)) {
        onMissing(std::nullopt);
        return;
    }
    reader_ = std::make_shared<Reader>(this);
    // Set before the read starts, since the file system gets a plain reference and the reader must
    // last until onReadFileEnd.
    reader_->self = reader_;
    vfs_->readFile(kestrel::Path::FromString("/replays/dtree/" + name_ + ".bin"), *reader_);
}

DecisionTreeBot::~DecisionTreeBot() {
    // A read still running keeps its reader, which must not call back into a destroyed bot.
    if (reader_)
        reader_->bot = nullptr;
    if (predictEngine_)
        predictEngine_->dispose();
}

void DecisionTreeBot::onData(std::vector<uint8_t> bytes) {
    tree_.emplace(std::move(bytes));
    startAtRoot();
}

// An empty error means the file was not found or its name was refused; either way the simple bot
// takes over.
void DecisionTreeBot::onMissing(const std::optional<std::string>& error) {
    if (error)
        kestrel::Log.error(Sender, "Decision tree $(name) not loaded:\n$(error)",
                           kestrel::Record{{"name", name_}, {"error", *error}});
    else
        kestrel::Log.error(Sender, "Decision tree $(name) not found",
                           kestrel::Record{{"name", name_}});
    revert();
}

// Clears the walk's state before falling back, so no further swap is taken from the broken tree.
void DecisionTreeBot::damaged(size_t offset) {
    kestrel::Log.error(Sender, "Decision tree $(name) is damaged at byte $(offset)",
                       kestrel::Record{{"name", name_}, {"offset", static_cast<double>(offset)}});
    state_ = STATE_NULL;
    revert();
}

void DecisionTreeBot::startAtRoot() {
    if (!tree_)
        return;
    try {
        node_ = tree_->root();
        // With no record played yet, the first move() reads the root node itself instead of
        // following a back field.
        record_.reset();
        state_ = STATE_AT_NODE;
    } catch (const DamagedTree& e) {
        damaged(e.offset);
    }
}

void DecisionTreeBot::reset() {
    BaseBot::reset();
    startAtRoot();
}

void DecisionTreeBot::dispose() {
    BaseBot::dispose();
    tree_.reset();
    // Moved out before it is disposed, so the destructor finds nothing left to dispose.
    if (auto engine = std::move(predictEngine_))
        engine->dispose();
}

void DecisionTreeBot::revert() {
    // Made once and then kept; its presence is what sends move() past the tree.
    if (!simpleBot_)
        simpleBot_ = std::make_unique<SimpleBot>(ownField, theirField, avgMoveTime_);
}

// Tells what the player's score will be once the running turn has settled, without advancing the
// player's engine. The last checkpoint is loaded into a private engine, the moves recorded since
// are played there, and it runs until it stops yielding. Outside a turn, or when the checkpoint,
// moves or level are lacking, the current score is the answer.
int32_t DecisionTreeBot::predictedScore() {
    GameField& player = *theirField;
    Match3Engine& engine = *player.engine;
    if (!player.isTurnInProgress())
        return engine.score();
    const kestrel::ByteArray* checkpoint = player.record.getLastCheckpoint(true);
    GameReplay played;
    player.record.fillReplay(played);
    // Points into `played`, which therefore has to stay in scope until the moves have been handed
    // over.
    const auto* sequence =
        played.commands.empty()
            ? nullptr
            : dynamic_cast<const ReplayCommandMoveSequence*>(played.commands.back().get());
    if (!checkpoint || !sequence || sequence->moves().empty() || !engine.level())
        return engine.score();
    try {
        // The private engine is made on the first prediction and reused, each later one loading a
        // new checkpoint into it.
        if (!predictEngine_) {
            predictEngine_ = std::make_unique<Match3Engine>();
            predictEngine_->setConstants(&engine.constants());
            predictEngine_->setListener(&quiet_);
        }
        kestrel::ByteArray data = *checkpoint;
        EngineLoader loader;
        loader.loadWithEnvironment(predictEngine_, data, engine.env(), engine.level(),
                                   engine.levelSeed);
        Match3Engine& predict = *predictEngine_;
        const auto& moves = sequence->moves();
        EngineMovePtr first = moves[0]->move()->clone();
        predict.moveProcessor().submitMove(*first);
        // The first move starts the turn at once; the others wait for their recorded timestamps,
        // so they meet the board at the moment the player made them.
        for (size_t i = 1; i < moves.size(); ++i)
            predict.moveProcessor().queueMove(moves[i]->timestamp, *moves[i]->move());
        const int32_t start = predict.timestamp();
        while (&predict.state() == &EngineState::Yield) {
            // Measured from the loaded timestamp, since a checkpoint need not begin at zero. The
            // limit keeps a board that never settles from hanging the game; the score reached so
            // far is then returned.
            if (predict.timestamp() - start >= MaxPredictionTicks) {
                kestrel::Log.warning(Sender,
                                     "Prediction of $(name) stopped after 600 s of engine time",
                                     kestrel::Record{{"name", name_}});
                break;
            }
            if (predict.simulate(predict.timestamp() + 100000) == 2)
                break;
        }
        return predict.score();
    } catch (const std::exception& e) {
        kestrel::Log.warning(Sender, "Prediction of $(name) failed: $(error)",
                             kestrel::Record{{"name", name_}, {"error", std::string(e.what())}});
        // A failed prediction costs accuracy, not the bot's turn: the decision goes on with the
        // score as it stands.
        return engine.score();
    }
}

int32_t DecisionTreeBot::scoreAtTurn(int32_t turn) {
    // A turn the player's engine has not yet passed has no final score on record. Asked for turn
    // 5, an engine at turn 5 gives the prediction, and one at turn 6 the recorded score.
    if (theirField->engine->turn() <= turn)
        return predictedScore();
    return theirField->record.getScoreAtTurn(turn);
}

// Takes at most one step per call. The simple bot is asked first, then a missing tree or a player
// not yet ahead answers true with nothing submitted.
bool DecisionTreeBot::move() {
    if (simpleBot_)
        return simpleBot_->move();
    if (!tree_)
        return true;
    if (!ownField || !theirField || !ownField->engine || !theirField->engine)
        return false;
    Match3Engine& mine = *ownField->engine;
    // The bot stays behind the player: at turn 3 it plays once the player's engine is at 4, and
    // waits while that is still at 3.
    if (theirField->engine->turn() <= mine.turn())
        return true;
    try {
        if (state_ == STATE_AT_NODE) {
            // The walk follows the record played last.
            if (record_)
                node_ = tree_->next(*record_);
            const TreeNode node = tree_->node(node_);
            DecisionInput input;
            input.difficulty = difficulty_;
            input.close = close_;
            input.turn = mine.turn();
            input.movesLeft = mine.movesLeft;
            input.heldScore = heldScore_;
            input.scoreAt = [this](int32_t turn) { return scoreAtTurn(turn); };
            input.predicted = [this] { return predictedScore(); };
            input.nextInt = [this](int32_t k) { return rng_.nextInt(k); };
            if (input.turn == 0)
                kestrel::Log.info(
                    Sender, "** DTree $(name) at $(diff)",
                    kestrel::Record{{"name", name_}, {"diff", BotDifficultyId(difficulty_)}});
            Decision decision = Decide(node, input);
            // Kept across nodes because the decision with two moves left compares against it and
            // most others replace it.
            if (decision.score)
                heldScore_ = *decision.score;
            kestrel::Log.info(
                Sender, "Reason: $(reason)\nChoice: $(subtrees)",
                kestrel::Record{{"reason", decision.reason}, {"subtrees", decision.choiceText()}});
            // A copy, as the decision is moved away below. Its offsets refer to the file, so the
            // sorted order does not matter when the walk follows it.
            record_ = decision.subtrees[static_cast<size_t>(decision.choice)];
            moveIndex_ = 0;
            lastDecision_ = std::move(decision);
            state_ = STATE_SUBMIT;
        }
        if (state_ != STATE_SUBMIT || !record_)
            return false;
        const auto m = tree_->move(*record_, moveIndex_);
        EngineMovePtr swap(InteractMoveSwap::Make(m[0], m[1], m[2], m[3]));
        const bool valid = mine.moveProcessor().submitMove(*swap).valid;
        swap.reset();
        // A refused swap means the tree no longer fits the board, so the walk is dropped and the
        // simple bot moves within the same call.
        if (!valid) {
            kestrel::Log.warning(Sender, "Invalid move encoded!");
            state_ = STATE_NULL;
            revert();
            return simpleBot_->move();
        }
        // After the last swap the record is kept, because the next decision finds its node through
        // the back field. A record of 3 moves takes three calls before that happens.
        if (++moveIndex_ >= record_->moves)
            state_ = STATE_AT_NODE;
        return true;
    } catch (const DamagedTree& e) {
        // Damage can show up at any node of the walk, well after a good root, so the simple bot
        // makes this move in its place.
        damaged(e.offset);
        return simpleBot_->move();
    }
}

}  // namespace match3
