/*
 * Recorded commands are fed to a field through one shared function, ApplyReplayCommand, by two
 * bots that differ in timing and in what follows a failure. ReplayBot gets its recording from
 * setReplay or from an asynchronous read that ends in onRead, then spends one command per move
 * call; any failure leads to revert, after which its moves come from a SimpleBot. PlaybackBot
 * works from update instead and stops for good when commands run out or one is refused. The
 * recording is held by shared pointer, and preparing it for the log or clipboard changes that
 * shared object.
 */
#include "match3/game/opponent/ReplayBots.h"

#include <exception>
#include <utility>

#include "app/WindowResizer.h"
#include "config/DeveloperData.h"
#include "log/Logger.h"
#include "match3/engine/Match3Engine.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/interaction/MoveReports.h"
#include "match3/game/field/record/GamePlayRecord.h"
#include "match3/game/field/report/FieldReportHandlers.h"
#include "match3/replay/GameReplay.h"
#include "match3/replay/ReplayCommandMoveSequence.h"
#include "match3/replay/ReplayCommandSpecialAction.h"
#include "platform/Desktop.h"
#include "vfs/IVirtualFileSystem.h"

namespace match3 {

namespace {

constexpr const char* Sender = ReplayBot::Sender;

// A flag that is absent or not a boolean counts as off. Without GEMVALE_DEVELOPER the result is
// constantly false, so the branches behind these flags never run.
bool DeveloperFlag([[maybe_unused]] const char* name) {
#if defined(GEMVALE_DEVELOPER)
    const auto flag = kestrel::DeveloperData::Instance().read(name);
    return flag && flag->isBool() && flag->asBool();
#else
    return false;
#endif
}

// The recording with the engine's level in it, as Base64 text; empty when it cannot be made.
std::string SelfContained(GameReplay& replay, GameField* field) {
    // A failure becomes a readable text in place of the Base64, so the callers that log it need no
    // handling of their own. Without a level the recording is encoded as it stands.
    try {
        if (field && field->engine && field->engine->level())
            replay.makeSelfContained(const_cast<Level&>(*field->engine->level()),
                                     field->engine->levelSeed);
        return replay.toBase64();
    } catch (const std::exception& e) {
        return std::string("(not written: ") + e.what() + ")";
    }
}

}  // namespace

// The type is checked before the field sees the command, so an unknown kind is refused without
// touching the game. The caller supplies the text for a refused move sequence, which tells the two
// bots apart in the log.
bool ApplyReplayCommand(GameField& field, const ReplayCommand& command, const char* swapWarning) {
    const bool sequence = dynamic_cast<const ReplayCommandMoveSequence*>(&command) != nullptr;
    const bool action = dynamic_cast<const ReplayCommandSpecialAction*>(&command) != nullptr;
    if (!sequence && !action) {
        kestrel::Log.warning(Sender, "Can't apply unknown replay command");
        return false;
    }
    if (field.handlers().moves().submitCommand(command))
        return true;
    kestrel::Log.warning(Sender, sequence ? swapWarning : "Special Action couldn't complete");
    return false;
}

// The read callback: outlives the bot while a read is in flight, and forgets it when the bot
// goes.
class ReplayBot::Reader final : public kestrel::IVFSReadFileCallback {
public:
    explicit Reader(ReplayBot* bot) : bot(bot) {}
    void onReadFileBegin(kestrel::IVFSReadFileOperation&) override {}
    void onReadFileNotFound(kestrel::IVFSReadFileOperation&) override {
        if (bot)
            bot->onRead(std::nullopt, nullptr);
    }
    // Cancelling reports nothing to the bot: no recording is set and no revert happens.
    void onReadFileCanceled(kestrel::IVFSReadFileOperation&) override {}
    void onReadFileError(kestrel::IVFSReadFileOperation&, const kestrel::KestrelError& e) override {
        if (bot)
            bot->onRead(std::string(e.what()), nullptr);
    }
    void onReadFileReady(kestrel::IVFSReadFileOperation&, const kestrel::ByteArray& data) override {
        if (bot)
            bot->onRead(std::nullopt, &data);
    }
    // Ends the reader's hold on itself. If the bot is gone or has started another read, this was
    // the last reference and the object dies here, so nothing may touch it afterwards.
    void onReadFileEnd(kestrel::IVFSReadFileOperation&) override { self.reset(); }

    ReplayBot* bot;
    std::shared_ptr<Reader> self;
};

ReplayBot::ReplayBot(kestrel::IVirtualFileSystem* vfs, GameField* ownField, GameField* theirField,
                     double avgMoveTime)
    : BaseBot(ownField, theirField, avgMoveTime), vfs_(vfs) {}

// The reader can live on through its self reference, so its pointer back must be cleared before
// the bot's memory goes.
ReplayBot::~ReplayBot() {
    if (reader_)
        reader_->bot = nullptr;
}

// Two dots in a row are refused anywhere in the name: "a.b" passes, "a..b" does not.
bool ReplayBot::IsSafeName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find("..") == std::string::npos;
}

void ReplayBot::requestReplayLoad(const std::string& name) {
    replayName_ = name;
    // A refused name or a null file system takes the not-found path, so the bot reverts at once
    // and no read is started.
    if (!IsSafeName(name) || !vfs_) {
        onRead(std::nullopt, nullptr);
        return;
    }
    // An earlier read may still be running; cut off from the bot, its late result cannot replace
    // the newer one.
    if (reader_)
        reader_->bot = nullptr;
    reader_ = std::make_shared<Reader>(this);
    // The file system receives only a reference, so the reader keeps itself alive until
    // onReadFileEnd. Set after readFile instead, an end reported from inside that call would leave
    // the cycle unbroken.
    reader_->self = reader_;
    vfs_->readFile(kestrel::Path::FromString("/replays/" + name + ".m3rep"), *reader_);
}

// Neither error nor data means not found; an error alone, or data that Parse throws on, is logged
// as a failed load. Each of these reverts, and only a successful parse returns early with the
// recording set.
void ReplayBot::onRead(const std::optional<std::string>& error, const kestrel::ByteArray* data) {
    if (!error && !data) {
        kestrel::Log.warning(Sender, "Replay file not found: $(replay)",
                             kestrel::Record{{"replay", replayName_}});
        revert();
        return;
    }
    std::string problem = error.value_or("");
    if (data) {
        try {
            kestrel::ByteArray copy(std::vector<uint8_t>(data->view().begin(), data->view().end()));
            replay_ = GameReplay::Parse(copy);
            return;
        } catch (const std::exception& e) {
            problem = e.what();
        }
    }
    kestrel::Log.warning(Sender, "Failed to load replay $(replay):\n\t$(error)",
                         kestrel::Record{{"replay", replayName_}, {"error", problem}});
    revert();
}

// Needs replay_ to be set, which move has checked before calling. Failures are logged and
// swallowed, so the turn goes on without the copy.
void ReplayBot::copyToClipboard() {
    kestrel::platform::IClipboard* clipboard = kestrel::WindowResizer::InstalledClipboard();
    if (!clipboard) {
        kestrel::Log.warning(Sender, "copy-replay: no clipboard on this host");
        return;
    }
    try {
        if (ownField && ownField->engine && ownField->engine->level())
            replay_->makeSelfContained(const_cast<Level&>(*ownField->engine->level()),
                                       ownField->engine->levelSeed);
        clipboard->setText(replay_->toBase64());
    } catch (const std::exception& e) {
        kestrel::Log.warning(Sender, "copy-replay: the replay was not copied: $(error)",
                             kestrel::Record{{"error", std::string(e.what())}});
    }
}

// Repeated calls keep the first SimpleBot, and nothing here clears it again. Only its move is
// called, so the pacing stays with this bot's own update.
void ReplayBot::revert() {
    if (!simpleBot_)
        simpleBot_ = std::make_unique<SimpleBot>(ownField, theirField, avgMoveTime_);
}

bool ReplayBot::move() {
    if (simpleBot_)
        return simpleBot_->move();
    // With no recording yet, such as during a read, the turn passes without a move. Returning
    // false would make BaseBot disable the bot.
    if (!replay_)
        return true;
    if (!savedToClipboard_) {
        savedToClipboard_ = true;
        if (DeveloperFlag("copy-replay"))
            copyToClipboard();
    }
    // With three commands, calls one to three use indexes 0 to 2; the fourth finds 3 >= 3, reverts
    // and still makes a move in that same call.
    if (commandIndex_ >= static_cast<int32_t>(replay_->commands.size())) {
        revert();
        return simpleBot_->move();
    }
    const ReplayCommand& command = *replay_->commands[static_cast<size_t>(commandIndex_)];
    // A refused command costs this turn: the simple bot takes over at the next call, and true
    // keeps the bot enabled until then.
    if (!ownField ||
        !ApplyReplayCommand(*ownField, command, "Swap sequence command couldn't complete"))
        revert();
    ++commandIndex_;
    return true;
}

void ReplayBot::logState() {
    if (!replay_)
        return;
    kestrel::Log.warning(Sender, "Replay bot (turn $(turn), is_reverted: $(reverted)): $(replay)",
                         kestrel::Record{{"turn", commandIndex_},
                                         {"reverted", reverted()},
                                         {"replay", SelfContained(*replay_, ownField)}});
}

PlaybackBot::PlaybackBot(GameField* ownField, GameField* theirField,
                         std::shared_ptr<GameReplay> replay, int32_t mode)
    : AbstractBot(ownField, theirField), replay_(std::move(replay)), mode_(mode) {}

void PlaybackBot::finish() {
    if (mode_ == 1 && ownField)
        ownField->forceFinish();
    finished_ = true;
}

void PlaybackBot::update(double dt, bool) {
    if (finished_ || !ownField)
        return;
    // The delay is empty before the first command, which therefore plays at once. After it, with a
    // dt of 0.2, 0.5 falls to 0.3, 0.1 and -0.1 over three updates, and the fourth goes on. The
    // overshoot is not carried over.
    if (delay_ && *delay_ > 0) {
        *delay_ -= dt;
        return;
    }
    const int32_t count = replay_ ? static_cast<int32_t>(replay_->commands.size()) : 0;
    if (commandIndex_ >= count) {
        finish();
        return;
    }
    if (DeveloperFlag("rep-reload")) {
        ownField->record.reloadThisState();
    } else if (DeveloperFlag("rep-walk-back") && commandIndex_ > progressIndex_) {
        ++progressIndex_;
        --commandIndex_;
        if (ownField->record.undo(true))
            ++undone;
    }
    const ReplayCommand& command = *replay_->commands[static_cast<size_t>(commandIndex_)];
    if (!ApplyReplayCommand(*ownField, command, "Swap command couldn't complete")) {
        finish();
        return;
    }
    ++applied;
    if (mode_ == 1)
        delay_ = DELAY;
    ++commandIndex_;
}

void PlaybackBot::logState() {
    if (!replay_)
        return;
    kestrel::Log.warning(
        Sender, "PLayback bot (turn $(turn)): $(replay)",
        kestrel::Record{{"turn", commandIndex_}, {"replay", SelfContained(*replay_, ownField)}});
}

}  // namespace match3
