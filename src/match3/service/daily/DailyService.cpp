/*
 * Turns each daily operation into named arguments for one server call and hands back that call's
 * promise. Each operation first checks the configured address, so a client without one rejects
 * before a batch is made. Update and finish share one builder and differ just in the method name,
 * while submit also derives an attempt id from the record and the token's uid. The settings are
 * read by FromEnvironment, and Configured holds a process-wide copy that is empty until something
 * assigns it.
 */
#include "match3/service/daily/DailyService.h"

#include "app/EnvironmentConfig.h"
#include "crypto/SHA1.h"
#include "error/Error.h"
#include "server/ClientAPI.h"
#include "server/ClientAPIBatch.h"
#include "server/ServerCall.h"

namespace match3 {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;

DailyService::Settings DailyService::Settings::FromEnvironment(
    const kestrel::EnvironmentConfig& environment) {
    // Read as a raw value because the suffix may be absent: anything that is not text becomes an
    // empty suffix, which submit refuses by its length while the other calls still work.
    const Value suffix = environment.get("DAILY_ATTEMPT_SUFFIX");
    return Settings{environment.text("DAILY_URL"), suffix.isString() ? suffix.asString() : ""};
}

DailyService::Settings& DailyService::Configured() {
    // One instance, made on the first call and handed out by mutable reference, so an assignment
    // through it is seen by later callers; a DailyService already constructed keeps the settings
    // it was given.
    static Settings settings;
    return settings;
}

std::string DailyService::AttemptId(const std::string& challenge, const std::string& replay,
                                    const std::string& uid, int32_t score,
                                    const std::string& suffix) {
    // The parts are joined in this order with no separator, so a change to either gives the same
    // record another id. Challenge "c7", replay "QUJD", uid "42", score 150 and suffix "xyz" hash
    // the text "c7QUJD42150xyz".
    std::string text;
    const std::string number = std::to_string(score);
    text.reserve(challenge.size() + replay.size() + uid.size() + number.size() + suffix.size());
    text.append(challenge).append(replay).append(uid).append(number).append(suffix);
    return kestrel::SHA1::hexDigest(std::string_view(text));
}

Value DailyService::PreferedFriends(const std::optional<ValueArray>& friends) {
    if (!friends)
        return Value(nullptr);
    // For example [{"uid": "a"}, {"uid": ""}, 5, {"name": "b"}] gives ["a"]. A list without a
    // usable entry gives an empty list, which stays distinct from the null sent when there is no
    // list at all.
    ValueArray uids;
    for (const Value& entry : *friends) {
        const Value* uid = entry.isRecord() ? entry.asRecord()->find("uid") : nullptr;
        if (uid && uid->isString() && !uid->asString().empty())
            uids.push_back(*uid);
    }
    return Value(std::move(uids));
}

PromisePtr DailyService::unaddressed(const char* method) const {
    // Null is the go-ahead: callers return the promise when there is one and continue otherwise,
    // so a resolved promise here would stop the call.
    if (!settings_.url.empty())
        return nullptr;
    return Promise::Reject(Value::error(
        kestrel::Error(std::string("the daily challenge service has no server address (call \"") +
                       method + "\")")));
}

PromisePtr DailyService::submit(const AuthToken::Ptr& token, const std::string& profile,
                                const std::string& challenge, int32_t score, bool shouldNotify,
                                const std::string& replay) {
    if (PromisePtr refused = unaddressed("submit"))
        return refused;
    // The length has to match exactly, so a suffix of 17 or 19 bytes is refused just as an empty
    // one is, before the token is read or a batch opened.
    if (settings_.attemptSuffix.size() != AttemptSuffixLength)
        return Promise::Reject(Value::error(
            kestrel::Error("the daily record cannot be submitted: the build sets no attempt id "
                           "suffix (setting 'daily_attempt_suffix')")));
    // The token must not be null here, since its uid goes into the attempt id; DailyQueue tests it
    // before sending.
    const Record args{{"profile", profile},
                      {"challenge_id", challenge},
                      {"score", score},
                      {"attempt_id", AttemptId(challenge, replay, token->getUID(), score,
                                               settings_.attemptSuffix)},
                      {"should_notify", shouldNotify},
                      {"replay", replay}};
    auto batch = kestrel::ClientAPI(settings_.url, Api).startBatch();
    // The call has to be added before the batch is submitted, as the submit sends what the batch
    // holds.
    PromisePtr result = kestrel::ServerCall::WithToken(*batch, token, "submit", Value(args));
    batch->submit();
    return result;
}

PromisePtr DailyService::update(const AuthToken::Ptr& token, const std::string& challenge,
                                const ValueArray& list, int32_t maxPlayers,
                                const std::optional<ValueArray>& preferedFriends) {
    return leaderboardCall("update", token, challenge, list, maxPlayers, preferedFriends);
}

PromisePtr DailyService::finish(const AuthToken::Ptr& token, const std::string& challenge,
                                const ValueArray& list, int32_t maxPlayers,
                                const std::optional<ValueArray>& preferedFriends) {
    return leaderboardCall("finish", token, challenge, list, maxPlayers, preferedFriends);
}

PromisePtr DailyService::leaderboardCall(const char* method, const AuthToken::Ptr& token,
                                         const std::string& challenge, const ValueArray& list,
                                         int32_t maxPlayers,
                                         const std::optional<ValueArray>& preferedFriends) {
    if (PromisePtr refused = unaddressed(method))
        return refused;
    // The list and the player limit go out as the caller gave them; the friends alone are reduced,
    // to their uids.
    const Record args{{"challenge_id", challenge},
                      {"list", Value(list)},
                      {"max_players", maxPlayers},
                      {"prefered_friends", PreferedFriends(preferedFriends)}};
    auto batch = kestrel::ClientAPI(settings_.url, Api).startBatch();
    PromisePtr result = kestrel::ServerCall::WithToken(*batch, token, method, Value(args));
    batch->submit();
    return result;
}

PromisePtr DailyService::loadReplay(const std::string& uid, const std::string& challenge) {
    if (PromisePtr refused = unaddressed("get_replay"))
        return refused;
    auto batch = kestrel::ClientAPI(settings_.url, Api).startBatch();
    // Called on the batch directly and not through WithToken, so there is no token that the server
    // could refuse.
    PromisePtr result =
        batch->call("get_replay", Value(Record{{"uid", uid}, {"challenge_id", challenge}}));
    batch->submit();
    return result;
}

}  // namespace match3
