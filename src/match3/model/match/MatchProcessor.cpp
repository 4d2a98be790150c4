/*
 * Finds an opponent's play for a match and turns a score into an expected rating. matchMaking
 * collects the level hashes in a MatchSearch, SendSearch sets the service's answer against a
 * delay, and TakeAnswer or FallBack builds the description that SettleSearch completes and hands
 * to the promise. The first outcome marks the search settled, and later ones leave its result
 * alone. Callbacks own the search but hold the processor's Shared state weakly, so a search may
 * outlast the processor and then rejects with "disposed". Ratings take a separate path, trying one
 * source of the distribution after another until RatingOf.
 */
#include "match3/model/match/MatchProcessor.h"

#include <cmath>
#include <map>
#include <optional>

#include "config/DeveloperData.h"
#include "data/JsonText.h"
#include "error/Error.h"
#include "log/DebugFormat.h"
#include "log/Logger.h"
#include "match3/data/LevelReference.h"
#include "match3/engine/Match3Engine.h"
#include "match3/game/lua/LuaMatchValues.h"
#include "match3/level/collection/LevelProvider.h"
#include "match3/model/UserProfile.h"
#include "match3/model/match/MatchMakingData.h"
#include "match3/model/user/UserProfileGenerator.h"
#include "match3/replay/GameReplay.h"
#include "match3/service/matchmaking/MatchMaking.h"
#include "platform/Platform.h"

namespace match3 {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;

// The failed mark outlives the single search: FallBack sets it, TakeAnswer clears it, and the next
// SendSearch reads it to choose its delay.
struct MatchProcessor::Shared {
    MatchMaking* client = nullptr;
    const UserProfileGenerator* profiles = nullptr;
    bool failed = false;
};

namespace {

// One search under way, held by its callbacks.
struct MatchSearch {
    // Weak, so that a pending callback does not keep the state alive once the processor is gone;
    // each user locks it and checks the result.
    std::weak_ptr<MatchProcessor::Shared> shared;
    std::vector<std::string> levels;
    bool rematch = false;
    ValueArray seeds;
    int32_t rating = 0;
    std::string pq;
    Record myProfile;
    // The hashes in the order they became known, and the id of each.
    std::vector<std::string> hashes;
    // TakeAnswer needs this to turn the hash in the service's answer back into a level id.
    std::map<std::string, std::string> idOfHash;
    PromisePtr result = Promise::Create();
    // Set before the result is resolved or rejected, and checked by both the answer and the
    // fallback path.
    bool settled = false;
};

// Any stored value other than a plain false switches the flag on, so a number 0 or an empty text
// counts as set.
bool MatchNoServerSave() {
    const std::optional<Value> flag = kestrel::DeveloperData::Instance().read("no-server-save");
    return flag && !(flag->isBool() && !flag->asBool());
}

std::string MatchReasonText(const Value& reason) {
    if (reason.isString())
        return reason.asString();
    std::string text = kestrel::DebugFormat::Format(reason);
    // Trailing line breaks of the formatted value are cut, because the text is placed in the
    // middle of a log line.
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

// A uniformly random element; none for an empty list. The one element of a list of one is
// taken without a draw, so that a single candidate leaves the platform's random sequence (which
// the board's views also draw on) as it was.
const Value* MatchPick(const ValueArray& list) {
    if (list.empty())
        return nullptr;
    if (list.size() == 1)
        return &list[0];
    // A draw of 0.6 over four elements gives floor(2.4), so index 2.
    const double at = std::floor(kestrel::platform::Platform::random().uniform() *
                                 static_cast<double>(list.size()));
    // The clamp keeps the index inside the list even if the draw came out as 1 or below 0.
    return &list[std::min(list.size() - 1, static_cast<size_t>(std::max(at, 0.0)))];
}

// The opponent of the description: dropped when it shows the player's own avatar; generated
// when missing, except in a rematch. A profile the generator refuses raises.
void CompleteOpponent(MatchSearch& search, Record& description,
                      const UserProfileGenerator& profiles) {
    // Dropping comes before generating, so an opponent removed here is replaced below, while in a
    // rematch the description stays without one.
    if (const Value* opponent = description.find("opponent")) {
        const Value* mine = search.myProfile.find("avatar");
        const Value* theirs = opponent->isRecord() ? opponent->asRecord()->find("avatar") : nullptr;
        // Both avatars must be present to match; an opponent without an avatar is kept as it is.
        if (opponent->isNullish() || (mine && theirs && *mine == *theirs))
            description.remove("opponent");
    }
    if (search.rematch || description.has("opponent"))
        return;
    // "player" must already be in the description at this point, since it decides which kind of
    // profile is generated.
    const Value* player = description.find("player");
    const std::shared_ptr<UserProfile> generated = player && *player == Value("replay")
                                                       ? profiles.createRandomProfile()
                                                       : profiles.createTrainerProfile();
    description.set("opponent", Record{{"avatar", generated->getAvatar()},
                                       {"nickname", generated->getNickname()}});
}

void SettleSearch(const std::shared_ptr<MatchSearch>& search, Record description) {
    // Marked first, so the search also counts as settled when it ends in one of the rejections
    // below.
    search->settled = true;
    const std::shared_ptr<MatchProcessor::Shared> shared = search->shared.lock();
    if (!shared || !shared->profiles) {
        search->result->reject(Value("disposed"));
        return;
    }
    try {
        CompleteOpponent(*search, description, *shared->profiles);
    } catch (const std::exception&) {
        // The exception itself becomes the rejection reason, so the caller can still tell what the
        // generator refused.
        search->result->reject(Value(std::current_exception()));
        return;
    }
    search->result->resolve(Value(std::move(description)));
}

// Reached from a failed request, an unusable answer, the delay and an empty hash list. On a
// settled search it returns before touching the failed mark, so a delay that runs out after a good
// answer does not shorten the next search's wait.
void FallBack(const std::shared_ptr<MatchSearch>& search, const Value& reason) {
    if (search->settled)
        return;
    if (const std::shared_ptr<MatchProcessor::Shared> shared = search->shared.lock())
        shared->failed = true;
    kestrel::Log.warning(MatchProcessor::LogSender,
                         "MatchMaking server request failed: $(reason), falling back to local "
                         "playthrough",
                         Record{{"reason", MatchReasonText(reason)}});
    Record description;
    ValueArray ids(search->levels.begin(), search->levels.end());
    // Without candidate levels the description has no "level" at all, whereas an empty seed list
    // still gives "seed" 0.
    if (const Value* level = MatchPick(ids))
        description.append("level", *level);
    const Value* seed = MatchPick(search->seeds);
    description.append("seed", seed ? *seed : Value(0));
    description.append("engine", Match3Engine::ActualVersion);
    description.append("player", "bot");
    description.append("stat", "bot_offline");
    description.append("no_internet", true);
    SettleSearch(search, std::move(description));
}

void TakeAnswer(const std::shared_ptr<MatchSearch>& search, const Value& answer) {
    const std::shared_ptr<MatchProcessor::Shared> shared = search->shared.lock();
    // An answer that is not a record counts as a failure. If it arrives after the search has
    // settled, FallBack ignores it and the failed mark stays as it was.
    if (answer.isNullish() || !answer.isRecord()) {
        FallBack(search, Value("no match"));
        return;
    }
    // Also an answer that comes after its search fell back: the service is there again.
    if (shared)
        shared->failed = false;
    if (search->settled)
        return;
    SettleSearch(search, MatchProcessor::Describe(*answer.asRecord(), search->idOfHash));
}

void SendSearch(const std::shared_ptr<MatchSearch>& search) {
    const std::shared_ptr<MatchProcessor::Shared> shared = search->shared.lock();
    // The client is checked here because the level lookups may finish only after the processor has
    // gone.
    if (!shared || !shared->client) {
        search->settled = true;
        search->result->reject(Value("disposed"));
        return;
    }
    if (search->hashes.empty()) {
        FallBack(search, Value("no_resolved_levels"));
        return;
    }
    // The delay is chosen as the race starts.
    const double delay = MatchNoServerSave() ? 0
                         : shared->failed    ? MatchProcessor::FailedTimeout
                                             : MatchProcessor::SuccessTimeout;
    PromisePtr answer =
        shared->client->requestOpponent(search->hashes, search->rematch, search->seeds,
                                        Match3Engine::ActualVersion, search->rating, search->pq);
    // Both handlers and the delay below hold the search, and whichever runs first settles it.
    answer->then(
        [search](const Value& value) {
            TakeAnswer(search, value);
            return Value();
        },
        [search](const Value& reason) {
            FallBack(search, reason);
            return Value();
        });
    // The delay is not cancelled by an answer: it keeps the search alive until it runs out, and
    // its FallBack then does nothing.
    Promise::WallClockDelay(delay)->then([search](const Value&) {
        FallBack(search, Value("timeout"));
        return Value();
    });
}

std::string MatchErrorText(const Value& reason) {
    return reason.isNullish() ? "null" : MatchReasonText(reason);
}

// The rating of the distribution, or -1 without one.
Value RatingOf(const std::shared_ptr<MatchMakingData>& data, int32_t score) {
    // A missing distribution is an ordinary outcome here, not an error, and -1 lies outside the
    // range of real ratings.
    if (!data) {
        kestrel::Log.trace("mm", "No mm data, so no rating update");
        return Value(-1);
    }
    const double rating = data->getExpectedRating(score);
    // A distribution without weight yields 0 / 0, which is turned into 0 here; otherwise the
    // fraction is cut, so 8333.3 becomes 8333.
    return Value(std::isnan(rating) ? 0.0 : std::trunc(rating));
}

}  // namespace

Record MatchProcessor::Describe(const Record& found,
                                const std::map<std::string, std::string>& idOfHash) {
    Record description;
    if (const Value* hash = found.find("level_hash"); hash && hash->isString()) {
        // A hash that was not among those asked leaves "level" out instead of failing the whole
        // answer.
        const auto id = idOfHash.find(hash->asString());
        if (id != idOfHash.end())
            description.append("level", id->second);
    }
    if (const Value* seed = found.find("seed"); seed && !seed->isNullish())
        description.append("seed", *seed);
    description.append("engine", Match3Engine::ActualVersion);
    // Held back until "data" has been looked at, because a missing or unreadable play replaces the
    // service's own "stat".
    std::optional<Value> stat;
    if (const Value* given = found.find("stat"); given && !given->isNullish())
        stat = *given;
    const Value* data = found.find("data");
    if (data && data->isString() && !data->asString().empty()) {
        try {
            // Decoding comes before the first append, so a play that fails to decode leaves no
            // "player" "replay" entry behind and the handler can add "bot" instead.
            std::shared_ptr<GameReplay> replay = GameReplay::FromBase64(data->asString());
            description.append("player", "replay");
            description.append("replay", Value(std::static_pointer_cast<kestrel::Object>(
                                             std::make_shared<GameReplayObject>(replay))));
            kestrel::Log.trace(MatchProcessor::LogSender, "Got replay from server");
        } catch (const std::exception&) {
            description.append("player", "bot");
            // This replaces a "stat" the service sent, so an unreadable play stays distinct from
            // an absent one, which gives "bot".
            stat = Value("bot_invalid");
            kestrel::Log.warning(MatchProcessor::LogSender, "Got INVALID replay from server");
        }
    } else {
        description.append("player", "bot");
        stat = Value("bot");
        kestrel::Log.trace(MatchProcessor::LogSender, "Got hash+seed, but no replay from server");
    }
    if (stat)
        description.append("stat", *stat);
    if (const Value* mm = found.find("mminfo"); mm && !mm->isNullish())
        description.append("mm", *mm);
    if (const Value* profile = found.find("profile"); profile && !profile->isNullish())
        description.append("opponent", *profile);
    return description;
}

// The sources are moved first and local_ then copies its function out of sources_, which relies on
// sources_ being declared before local_. The client and the profile generator are kept as plain
// pointers, so both must outlive the processor.
MatchProcessor::MatchProcessor(Sources sources, MatchMaking& client,
                               const UserProfileGenerator& profiles)
    : sources_(std::move(sources)),
      local_(sources_.fileSystem),
      shared_(std::make_shared<Shared>()) {
    shared_->client = &client;
    shared_->profiles = &profiles;
}

// A callback that has locked the shared state can keep it alive past this point, so the pointers
// are cleared for it to find empty.
MatchProcessor::~MatchProcessor() {
    shared_->client = nullptr;
    shared_->profiles = nullptr;
}

bool MatchProcessor::failed() const {
    return shared_->failed;
}

PromisePtr MatchProcessor::matchMaking(const std::vector<std::string>& levels, bool rematch,
                                       const ValueArray& seeds, int32_t rating,
                                       const std::string& pq, const Record& myProfile) {
    // The search keeps its own copies of the arguments, since the callbacks run after the caller's
    // references may have ended.
    auto search = std::make_shared<MatchSearch>();
    search->shared = shared_;
    search->levels = levels;
    search->rematch = rematch;
    search->seeds = seeds;
    search->rating = rating;
    search->pq = pq;
    search->myProfile = myProfile;
    // Without a provider the lookup list stays empty, and the search then ends in the fallback for
    // having no hashes.
    LevelProvider* provider = sources_.levelProvider ? sources_.levelProvider() : nullptr;
    ValueArray lookups;
    if (provider)
        for (const std::string& id : levels) {
            PromisePtr lookup;
            try {
                lookup = provider->resolveLevelHash(id);
            } catch (const kestrel::Error&) {
                // An id that makes the provider throw is skipped just like one whose lookup
                // rejects, and the other candidates go on.
                continue;
            }
            lookups.push_back(Value(lookup->then(
                [search, id](const Value& hash) {
                    // The emplace succeeds only for a new hash. Two ids with the same content
                    // therefore send it once, and the answer is given the id whose lookup finished
                    // first.
                    if (hash.isString() && search->idOfHash.emplace(hash.asString(), id).second)
                        search->hashes.push_back(hash.asString());
                    return Value();
                },
                // An id the provider does not know is left out.
                [](const Value&) { return Value(); })));
        }
    // The lookups turn their own rejections into plain values, so a single unknown id does not
    // make the joint promise reject and the search is sent once all have ended.
    Promise::All(std::move(lookups))->then([search](const Value&) {
        SendSearch(search);
        return Value();
    });
    return search->result;
}

PromisePtr MatchProcessor::retrieveRatingFromMatchMaking(
    const std::shared_ptr<const LevelReference>& level, const Value& matchMakingData,
    int32_t score) {
    if (!matchMakingData.isNullish()) {
        // Handed-in data that does not parse is only logged, and the search for a distribution
        // goes on with the service.
        try {
            if (std::shared_ptr<MatchMakingData> given = MatchMakingData::Parse(matchMakingData))
                return Promise::Resolve(RatingOf(given, score));
        } catch (const kestrel::Error&) {
            kestrel::Log.trace("mm", "Failed to parse mm data");
        }
    }
    // Without a hash neither the service nor the content store can be asked, so the result is -1
    // at once.
    if (!level || !level->hash() || !shared_->client)
        return Promise::Resolve(RatingOf(nullptr, score));
    const std::string hash = *level->hash();
    // The callbacks carry a copy of the store reader, so they can fall back to the stored file
    // without reaching into the processor, which may be gone by then.
    const LocalMatchMaking local = local_;
    PromisePtr fetched = shared_->client->requestMMData(hash, Match3Engine::ActualVersion);
    PromisePtr object = fetched->then(
        [local, hash](const Value& answer) {
            // A null answer and a rejected request lead to the same stored file. The returned
            // promise takes the place of the value, so the next step sees the parsed file or its
            // rejection.
            if (answer.isNullish())
                return Value(local.requestMMData(hash));
            kestrel::Log.trace("mm", "Got MatchMaking data from server");
            return answer;
        },
        [local, hash](const Value&) { return Value(local.requestMMData(hash)); });
    // The two handlers are given together, so the second does not catch what the first raises:
    // malformed data rejects to the caller, while data that neither source could deliver resolves
    // to -1.
    return object->then(
        [score](const Value& answer) {
            // Malformed raises, which rejects.
            return RatingOf(MatchMakingData::Parse(answer), score);
        },
        [score](const Value& reason) {
            kestrel::Log.trace("mm", "MatchMaking data not received: $(err)",
                               Record{{"err", MatchErrorText(reason)}});
            return RatingOf(nullptr, score);
        });
}

}  // namespace match3
