/*
 * Answers the daily service's calls from submits kept in memory, computing replays and
 * leaderboards on demand. The constructor registers reply on the game server; each batch enters
 * there, takes the lock, uses up a pending failure or goes to answerCalls with serve as the
 * service's own answer. Submits stay in order of arrival in submits_, and byAttempt_ maps an
 * attempt id to a position in it. Both are guarded by mutex_, which serve and leaderboard expect
 * to be held already.
 */
#include "support/FakeDailyServer.h"

#include <algorithm>

namespace testing_support {

using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;

namespace {

// A missing key and a value that is no string both read as the empty text, so two submits without
// an "attempt_id" share one key and only the first is kept.
std::string TextOf(const Record& args, const char* key) {
    const Value* value = args.find(key);
    return value && value->isString() ? value->asString() : std::string();
}

}  // namespace

FakeDailyServer::FakeDailyServer(FakeGameServer& game, FakeAuthServer& auth)
    : game_(game), auth_(auth) {
    // The handler holds a bare this, so no batch may arrive for the path once this object is gone.
    game_.service(Path, [this](const FakeGameServer::Batch& batch) { return reply(batch); });
}

FakeDailyServer::~FakeDailyServer() {
    std::lock_guard<std::mutex> lock(mutex_);
    end();
}

std::vector<Record> FakeDailyServer::submits() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Record> out;
    for (const Submit& submit : submits_)
        out.push_back(submit.args);
    return out;
}

// Unlike a "submit" call, this adds the row even when the attempt id is already known.
void FakeDailyServer::hold(const std::string& uid, const Record& args) {
    std::lock_guard<std::mutex> lock(mutex_);
    byAttempt_[TextOf(args, "attempt_id")] = submits_.size();
    submits_.push_back({uid, args});
}

void FakeDailyServer::release(const std::string& method) {
    std::lock_guard<std::mutex> lock(mutex_);
    stalls_.erase(method);
    released_.notify_all();
}

void FakeDailyServer::failBatches(int times) {
    std::lock_guard<std::mutex> lock(mutex_);
    failedBatches_ += times;
}

LoopbackHttpServer::Response FakeDailyServer::reply(const FakeGameServer::Batch& batch) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Counted per batch and before any call is served, so a failed batch keeps no submit.
    if (failedBatches_ > 0) {
        --failedBatches_;
        return {503, "unavailable", {}};
    }
    return answerCalls(
        batch, lock,
        [this](const std::string& method, const Record& args, std::optional<Value>& refusal) {
            return serve(method, args, refusal);
        },
        Api);
}

Value FakeDailyServer::serve(const std::string& method, const Record& args,
                             std::optional<Value>& refusal) {
    if (method == "get_replay") {
        const std::string uid = TextOf(args, "uid");
        const std::string challenge = TextOf(args, "challenge_id");
        // Newest first: the first match is the latest submit, whatever its score.
        for (auto it = submits_.rbegin(); it != submits_.rend(); ++it)
            if (it->uid == uid && TextOf(it->args, "challenge_id") == challenge)
                return Record{{"replay", TextOf(it->args, "replay")}};
        return Value(nullptr);
    }
    if (method != "submit" && method != "update" && method != "finish") {
        refusal = Code("unknown_method");
        return Value(nullptr);
    }
    // The auth server takes its own lock; this service's is held, never the other way round.
    const std::optional<std::string> uid = auth_.uidOfToken(TextOf(args, "token"));
    if (!uid) {
        refusal = Code("bad_token");
        return Value(nullptr);
    }
    const std::string challenge = TextOf(args, "challenge_id");
    if (method == "submit") {
        const std::string attempt = TextOf(args, "attempt_id");
        // The position is read before the push, so it is the one the new entry gets. A repeated
        // attempt id changes nothing and still answers true.
        if (!byAttempt_.count(attempt)) {
            Record kept = args;
            kept.remove("token");
            byAttempt_[attempt] = submits_.size();
            submits_.push_back({*uid, std::move(kept)});
        }
        return Value(true);
    }
    // Without a numeric "max_players" the limit is 0 and "top" is empty.
    const Value* max = args.find("max_players");
    return leaderboard(challenge, max && max->isNumber() ? max->asNumber() : 0);
}

Value FakeDailyServer::leaderboard(const std::string& challenge, double maxPlayers) const {
    // Each player's best submit of the challenge.
    std::map<std::string, const Submit*> best;
    const auto score = [](const Submit& s) {
        const Value* v = s.args.find("score");
        return v && v->isNumber() ? v->asNumber() : 0;
    };
    for (const Submit& submit : submits_) {
        if (TextOf(submit.args, "challenge_id") != challenge)
            continue;
        const Submit*& kept = best[submit.uid];
        // Strictly greater, so the earlier of two equal scores stays.
        if (!kept || score(submit) > score(*kept))
            kept = &submit;
    }
    std::vector<const Submit*> rows;
    for (const auto& [uid, submit] : best)
        rows.push_back(submit);
    // The rows arrive in uid order and the sort is stable, so ties keep that order: a 50, b 70, c
    // 50 gives b, a, c.
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const Submit* a, const Submit* b) { return score(*a) > score(*b); });
    ValueArray top;
    for (const Submit* row : rows) {
        if (static_cast<double>(top.size()) >= maxPlayers)
            break;
        top.emplace_back(Record{
            {"uid", row->uid}, {"score", score(*row)}, {"profile", TextOf(row->args, "profile")}});
    }
    return Record{{"top", Value(std::move(top))}};
}

}  // namespace testing_support
