#pragma once
// The client of the game server's daily challenge service "Daily:0.0.1": a player's record
// ("submit", with its attempt id), the leaderboard ("update"), the end of the player's
// challenge ("finish") and another player's replay ("get_replay"). Stateless: each operation
// opens its own batch with its one call and submits it at once; its promise settles with the
// call's result or error as the batch gives them (see ClientAPIBatch). The three token calls
// go through ServerCall::WithToken, so a refused token rejects with ServerCall::InvalidToken.

#include <optional>
#include <string>

#include "data/Value.h"
#include "match3/service/auth/AuthToken.h"
#include "promise/Promise.h"

namespace kestrel {
class EnvironmentConfig;
}

namespace match3 {

class DailyService {
public:
    static constexpr const char* Api = "Daily:0.0.1";
    // The length of the build's attempt id suffix.
    static constexpr size_t AttemptSuffixLength = 18;

    struct Settings {
        // The game server's base address and "/api/daily".
        std::string url;
        // The fixed end of every attempt id's text (AttemptSuffixLength printable ASCII
        // characters); empty when the build has none, and then no record is submitted.
        std::string attemptSuffix;
        // DAILY_URL and DAILY_ATTEMPT_SUFFIX (absent: none).
        static Settings FromEnvironment(const kestrel::EnvironmentConfig& environment);
    };
    // What every client made later starts with; the service clients' start-up sets it.
    static Settings& Configured();

    explicit DailyService(Settings settings) : settings_(std::move(settings)) {}
    virtual ~DailyService() = default;

    // The SHA-1, as 40 lower-case hexadecimal digits, of the UTF-8 text joining the challenge
    // id, the replay text, the account uid, the score in decimal and the suffix: the same
    // record sent again carries the same id.
    static std::string AttemptId(const std::string& challenge, const std::string& replay,
                                 const std::string& uid, int32_t score, const std::string& suffix);
    // The "prefered_friends" argument: of each element that is an object, its "uid" when that
    // is a non-empty text (the rest are skipped); null for none.
    static kestrel::Value PreferedFriends(const std::optional<kestrel::ValueArray>& friends);

    // "submit": the profile is JSON text as the scripts composed it; the attempt id is made
    // with the uid the token carries. Any result means the record was accepted.
    kestrel::PromisePtr submit(const AuthToken::Ptr& token, const std::string& profile,
                               const std::string& challenge, int32_t score, bool shouldNotify,
                               const std::string& replay);
    // "update" and "finish": the leaderboard, or the answer to the player's end of the
    // challenge, as the server shapes it.
    kestrel::PromisePtr update(const AuthToken::Ptr& token, const std::string& challenge,
                               const kestrel::ValueArray& list, int32_t maxPlayers,
                               const std::optional<kestrel::ValueArray>& preferedFriends);
    kestrel::PromisePtr finish(const AuthToken::Ptr& token, const std::string& challenge,
                               const kestrel::ValueArray& list, int32_t maxPlayers,
                               const std::optional<kestrel::ValueArray>& preferedFriends);
    // "get_replay" without a token: null, or an object whose "replay" is the Base64 text of a
    // compressed replay record.
    kestrel::PromisePtr loadReplay(const std::string& uid, const std::string& challenge);

    const Settings& settings() const { return settings_; }

private:
    kestrel::PromisePtr leaderboardCall(const char* method, const AuthToken::Ptr& token,
                                        const std::string& challenge,
                                        const kestrel::ValueArray& list, int32_t maxPlayers,
                                        const std::optional<kestrel::ValueArray>& preferedFriends);
    // A refusal naming the method when the service has no address, else null.
    kestrel::PromisePtr unaddressed(const char* method) const;

    Settings settings_;
};

}  // namespace match3
