/*
 * Sends match-making requests to the game server, one batch for each request. The public methods
 * build the argument record and hand it to call, which refuses when no address is set and
 * otherwise opens, fills and submits a batch. The address is the one given at construction;
 * Configured holds the shared settings that start-up fills.
 */
#include "match3/service/matchmaking/MatchMaking.h"

#include "app/EnvironmentConfig.h"
#include "error/Error.h"
#include "platform/Platform.h"
#include "server/ClientAPI.h"
#include "server/ClientAPIBatch.h"
#include "text/TextManager.h"

namespace match3 {

MatchMaking::Settings MatchMaking::Settings::FromEnvironment(
    const kestrel::EnvironmentConfig& environment) {
    return Settings{environment.text("MATCHMAKING_URL")};
}

// The url is empty until start-up sets it. A client holds its own copy of the settings, so a later
// change here does not reach clients that already exist.
MatchMaking::Settings& MatchMaking::Configured() {
    static Settings settings;
    return settings;
}

kestrel::PromisePtr MatchMaking::requestMMData(const std::string& levelHash,
                                               const std::string& engine) {
    return call("fetchMM", kestrel::Record{{"level", levelHash}, {"engine", engine}});
}

kestrel::PromisePtr MatchMaking::requestOpponent(const std::vector<std::string>& levelHashes,
                                                 bool rematch, const kestrel::ValueArray& seeds,
                                                 const std::string& engine, int32_t rating,
                                                 const std::string& pq) {
    kestrel::ValueArray levels(levelHashes.begin(), levelHashes.end());
    const bool russian = kestrel::TextManager::Instance().getLocaleID() == "ru-RU";
    kestrel::Record args{{"player", "*"},
                         {"levels", std::move(levels)},
                         {"seed", seeds},
                         {"engine", engine},
                         {"pq", pq},
                         {"rating", rating},
                         {"tag", russian ? "ru" : "other"}};
    if (rematch) {
        static constexpr char Digits[] = "0123456789abcdef";
        std::string session;
        // Each byte gives two digits, high half first, with zeros kept: 0x0a becomes "0a", so 8
        // bytes make exactly 16 digits.
        for (uint8_t byte : kestrel::platform::Platform::random().secureBytes(8)) {
            session += Digits[byte >> 4];
            session += Digits[byte & 15];
        }
        args.append("session_id", session);
    }
    return call("searchMatch", std::move(args));
}

kestrel::PromisePtr MatchMaking::call(const char* method, kestrel::Record args) {
    // A missing address gives a rejected promise, not an exception, so callers handle it like a
    // failed request.
    if (settings_.url.empty())
        return kestrel::Promise::Reject(kestrel::Value::error(
            kestrel::Error(std::string("the match-making service has no server address (call \"") +
                           method + "\")")));
    auto batch = kestrel::ClientAPI(settings_.url, Api).startBatch();
    // The call must be in the batch before submit sends it.
    kestrel::PromisePtr result = batch->call(method, std::move(args));
    batch->submit();
    return result;
}

}  // namespace match3
