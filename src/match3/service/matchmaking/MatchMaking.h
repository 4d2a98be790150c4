#pragma once
// The client of the game server's match-making service "MatchMaking:0.0.1": the score
// distribution of a level ("fetchMM") and the search for another player's recorded play of
// one of the candidate levels and seeds ("searchMatch"). Each operation opens its own batch
// with its one call and submits it at once; its promise settles with the call's result or
// error as the batch gives them (see ClientAPIBatch).

#include <string>
#include <vector>

#include "data/Value.h"
#include "promise/Promise.h"

namespace kestrel {
class EnvironmentConfig;
}

namespace match3 {

class MatchMaking {
public:
    static constexpr const char* Api = "MatchMaking:0.0.1";

    struct Settings {
        // The game server's base address and "/api/matchmaking".
        std::string url;
        // MATCHMAKING_URL.
        static Settings FromEnvironment(const kestrel::EnvironmentConfig& environment);
    };

    // What every client made later starts with; the service clients' start-up sets it from
    // the settings record.
    static Settings& Configured();

    explicit MatchMaking(Settings settings) : settings_(std::move(settings)) {}
    // Virtual for the stand-ins of the tests of its users.
    virtual ~MatchMaking() = default;

    // "fetchMM" with the level's content hash and the engine version: the distribution in text
    // form, or null when the service has none.
    virtual kestrel::PromisePtr requestMMData(const std::string& levelHash,
                                              const std::string& engine);
    // "searchMatch": "player" "*", the candidate hashes as "levels", the seeds as "seed",
    // "engine", "pq" as given, "rating", "tag" ("ru" while the selected locale is "ru-RU",
    // else "other") and, in a rematch only, "session_id" (16 lower-case hexadecimal digits of
    // 8 fresh random bytes). The answer: null, or the chosen "level_hash" and "seed" with the
    // play's Base64 "data", "stat", "mminfo" and "profile".
    virtual kestrel::PromisePtr requestOpponent(const std::vector<std::string>& levelHashes,
                                                bool rematch, const kestrel::ValueArray& seeds,
                                                const std::string& engine, int32_t rating,
                                                const std::string& pq);

    const Settings& settings() const { return settings_; }

private:
    kestrel::PromisePtr call(const char* method, kestrel::Record args);

    Settings settings_;
};

}  // namespace match3
