#pragma once
// Sets up a match against another player's recorded play, or a bot, and gives the expected
// rating after it.
//
// matchMaking: the candidate level ids are resolved to their content hashes (an unknown id is
// left out; none known, or no candidates, falls back at once), then the match-making service
// is searched, raced against a wall-clock delay of SuccessTimeout, or FailedTimeout while the
// last search fell back and no answer came since (0 s with the developer flag
// "no-server-save"). An answer gives the description: "level" (the id of the answer's
// "level_hash"; absent for a hash not asked), "seed", "engine", "player" "replay" with the
// decoded "replay" (a GameReplay object), or "player" "bot" with "stat" "bot" (no play) or
// "bot_invalid" (a play that does not read), else the service's "stat", "mm" (its "mminfo")
// and "opponent" (its "profile"). Any failure (a service or transport error, a null answer,
// the delay) gives the offline match: a random candidate id and seed, "player" "bot", "stat"
// "bot_offline", "no_internet" true. An opponent with the player's own avatar is dropped; a
// missing one is generated (a random profile against a play, the trainer's against a bot),
// except in a rematch. Every answer, also one that comes after its search fell back, clears
// the fallback mark.
//
// retrieveRatingFromMatchMaking: the distribution handed in when it reads, else the
// service's for the level's hash, else the content store's copy; the expected rating of the
// score truncated (0 for no number), or -1 without a distribution. A fetched or stored one
// that is malformed rejects.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/Value.h"
#include "match3/model/match/LocalMatchMaking.h"
#include "promise/Promise.h"

namespace kestrel {
class IVirtualFileSystem;
}

namespace match3 {

class LevelProvider;
class LevelReference;
class MatchMaking;
class UserProfileGenerator;

class MatchProcessor {
public:
    static constexpr double SuccessTimeout = 12;
    static constexpr double FailedTimeout = 3;
    static constexpr const char* LogSender = "MatchMaking";

    // What the processor reaches of the game context, asked at each use (the context makes
    // them anew at its resets); none: no level resolves, no stored file reads.
    struct Sources {
        std::function<LevelProvider*()> levelProvider;
        std::function<kestrel::IVirtualFileSystem*()> fileSystem;
    };

    MatchProcessor(Sources sources, MatchMaking& client, const UserProfileGenerator& profiles);
    // Searches still under way settle with nothing more done.
    ~MatchProcessor();
    MatchProcessor(const MatchProcessor&) = delete;
    MatchProcessor& operator=(const MatchProcessor&) = delete;

    // The match description as a record; rejects only when the opponent cannot be completed.
    // myProfile: the player's own profile ("avatar").
    kestrel::PromisePtr matchMaking(const std::vector<std::string>& levels, bool rematch,
                                    const kestrel::ValueArray& seeds, int32_t rating,
                                    const std::string& pq, const kestrel::Record& myProfile);
    // The expected rating 0 to 10000, or -1.
    kestrel::PromisePtr retrieveRatingFromMatchMaking(
        const std::shared_ptr<const LevelReference>& level, const kestrel::Value& matchMakingData,
        int32_t score);

    // Whether the last search fell back and no answer came since.
    bool failed() const;

    // The description a "searchMatch" answer gives before its opponent is completed: "level"
    // (the id of "level_hash" among the hashes asked, else absent), "seed", "engine", "player"
    // with "replay" or "stat" "bot"/"bot_invalid" as the answer's "data" reads, else the answer's
    // "stat", "mm" and "opponent". Logs what it found (sender LogSender); never raises for what
    // the answer holds.
    static kestrel::Record Describe(const kestrel::Record& answer,
                                    const std::map<std::string, std::string>& idOfHash);

    // What the searches share with their callbacks: gone with the processor.
    struct Shared;

private:
    Sources sources_;
    LocalMatchMaking local_;
    std::shared_ptr<Shared> shared_;
};

}  // namespace match3
