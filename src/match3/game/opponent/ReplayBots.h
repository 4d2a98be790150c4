#pragma once
// The bots that put a recorded game on a field. ReplayBot replays the opponent's commands at
// the paced bot's rhythm and, once the recording ends, cannot be read or stops fitting the
// board, plays on as a SimpleBot. PlaybackBot applies a recording command by command without
// think time: mode 1 shows it (half a second between commands, the field's game forced to
// its end afterwards), any other mode repeats it and leaves the field to the player.
//
// A recording is read by name from "/replays/<name>.m3rep" of the content; a name that is
// empty or holds "/", "\" or ".." is refused as not found, so a name from the scripts or the
// server never reaches outside that folder.

#include <memory>
#include <optional>
#include <string>

#include "match3/game/opponent/SimpleBot.h"

namespace kestrel {
class IVirtualFileSystem;
}

namespace match3 {

class GameReplay;
class ReplayCommand;

class ReplayBot final : public BaseBot {
public:
    static constexpr const char* Sender = "replay-bot";

    ReplayBot(kestrel::IVirtualFileSystem* vfs, GameField* ownField, GameField* theirField,
              double avgMoveTime);
    ~ReplayBot() override;

    void setReplay(std::shared_ptr<GameReplay> replay) { replay_ = std::move(replay); }
    void requestReplayLoad(const std::string& name);
    bool move() override;
    void logState() override;

    bool reverted() const { return simpleBot_ != nullptr; }
    int32_t commandIndex() const { return commandIndex_; }
    const GameReplay* replay() const { return replay_.get(); }

    // Whether a name may be asked of the content.
    static bool IsSafeName(const std::string& name);

private:
    class Reader;
    void revert();
    // The recording, made self-contained with this bot's engine, as Base64 text on the
    // host's clipboard; a warning when there is none or it refuses.
    void copyToClipboard();
    void onRead(const std::optional<std::string>& error, const kestrel::ByteArray* data);

    kestrel::IVirtualFileSystem* vfs_;
    std::shared_ptr<GameReplay> replay_;
    int32_t commandIndex_ = 0;
    std::string replayName_;
    std::unique_ptr<SimpleBot> simpleBot_;
    std::shared_ptr<Reader> reader_;
    bool savedToClipboard_ = false;
};

class PlaybackBot final : public AbstractBot {
public:
    static constexpr double DELAY = 0.5;

    PlaybackBot(GameField* ownField, GameField* theirField, std::shared_ptr<GameReplay> replay,
                int32_t mode);

    void update(double dt, bool accelerated) override;
    void logState() override;

    bool finished() const { return finished_; }
    int32_t commandIndex() const { return commandIndex_; }
    // Commands applied and forced undos made, for the developer's stepping.
    int32_t applied = 0;
    int32_t undone = 0;

private:
    void finish();

    std::shared_ptr<GameReplay> replay_;
    int32_t commandIndex_ = 0;
    int32_t mode_;
    bool finished_ = false;
    int32_t progressIndex_ = 0;
    std::optional<double> delay_;
};

// Applies the command on the field; false with the warning logged when the field refuses it.
bool ApplyReplayCommand(GameField& field, const ReplayCommand& command, const char* swapWarning);

}  // namespace match3
