#pragma once
// The upload of the player's finished plays to the game server's replay host
// "ReplayHost:0.0.2". A play is skipped without a level id and content hash, when a developer
// operation changed the game (the engine's cheated flag), or without a current account; else
// it is queued as a record and sent on a one-shot timer, every pending record in one batch of
// "replay" calls. The delay before a send follows RetryDelays by `retryDelay`: a batch that
// failed as a whole, or one in which a call got no answer or no token could be had, steps it
// up; any other batch sets it back to 0. A call the host refuses counts against its record,
// the third refusal drops it; unanswered calls, refused tokens and failed batches never count.
// Each record keeps its account's token holder: the call carries a token queried when the
// batch is built, and a record whose account was disposed is dropped with a warning. The
// queue lives in memory only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/Value.h"
#include "match3/game/screen/IReplaySubmit.h"
#include "platform/Platform.h"

namespace kestrel {
class EnvironmentConfig;
}

namespace match3 {

class Authorization;
class IGameModel;

class ReplaySubmit : public IReplaySubmit {
public:
    static constexpr const char* Api = "ReplayHost:0.0.2";
    static constexpr const char* LogSender = "replay-host";
    // Seconds before a send, by retryDelay; later indices use the last.
    static constexpr double RetryDelays[] = {0, 10, 10, 30, 60, 300};
    // The refusals after which a record is dropped.
    static constexpr int32_t MaxRetries = 3;

    struct Settings {
        // The game server's base address and "/api/replayhost".
        std::string url;
        // REPLAYHOST_URL.
        static Settings FromEnvironment(const kestrel::EnvironmentConfig& environment);
    };
    // What every uploader made later starts with; the service clients' start-up sets it.
    static Settings& Configured();

    // One queued upload; every field but retry is set when it is queued.
    struct RecordedReplay {
        std::string uid;
        std::string player;
        int32_t timestampStarted = 0;
        int32_t timestampEnded = 0;
        std::string levelId;
        std::string levelHash;
        int32_t seed = 0;
        int32_t score = 0;
        int32_t movesLeft = 0;
        std::string engine;
        int32_t rating = 0;
        // The serialised replay as Base64 text.
        std::string data;
        std::optional<std::string> env;
        int32_t retry = 0;
        // The account's token holder; empty once it is gone.
        std::weak_ptr<Authorization*> auth;

        // The "replay" call's arguments, without the token.
        kestrel::Record arguments() const;
    };

    // model: where the current account is read, not owned.
    ReplaySubmit(IGameModel& model, Settings settings);
    ~ReplaySubmit() override;
    ReplaySubmit(const ReplaySubmit&) = delete;
    ReplaySubmit& operator=(const ReplaySubmit&) = delete;

    void submit(int64_t startTime, std::shared_ptr<const GameReplay> replay,
                Match3Engine& engine) override;

    const std::vector<RecordedReplay>& pending() const { return pending_; }
    int32_t retryDelay() const { return retryDelay_; }
    bool retryTimerRunning() const { return timer_ != 0; }
    const Settings& settings() const { return settings_; }

private:
    struct Round;

    void schedule();
    void send();
    // The batch of the records that got their tokens; the rest are back in pending.
    void post(const std::shared_ptr<Round>& round);
    void finish(const std::shared_ptr<Round>& round);

    IGameModel& model_;
    Settings settings_;
    std::vector<RecordedReplay> pending_;
    kestrel::platform::TimerId timer_ = 0;
    int32_t retryDelay_ = 0;
    // Lets callbacks that outlive the uploader know it is gone.
    std::shared_ptr<ReplaySubmit*> self_ = std::make_shared<ReplaySubmit*>(this);
};

}  // namespace match3
