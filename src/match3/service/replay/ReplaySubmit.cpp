/*
 * Queues finished plays and uploads them in rounds. Control runs in a loop: submit puts a record
 * in pending_, schedule arms the timer, send takes the whole queue and gathers tokens, post makes
 * the calls, and finish sets the next delay and schedules again. Records that have to be repeated
 * return to pending_, and the loop rests once a send finds nothing to upload. Callbacks hold a
 * weak pointer to self_, and what a round needs after send lives in a shared Round, not in the
 * uploader.
 */
#include "match3/service/replay/ReplaySubmit.h"

#include <algorithm>
#include <span>
#include <utility>

#include "app/EnvironmentConfig.h"
#include "crypto/SHA1.h"
#include "data/JsonText.h"
#include "log/Logger.h"
#include "match3/data/LevelReference.h"
#include "match3/engine/Match3Engine.h"
#include "match3/replay/GameReplay.h"
#include "match3/service/auth/AuthToken.h"
#include "match3/service/auth/Authorization.h"
#include "match3/service/user/IGameModel.h"
#include "match3/service/user/UserState.h"
#include "platform/WallClock.h"
#include "promise/Promise.h"
#include "server/ClientAPI.h"
#include "server/ClientAPIBatch.h"
#include "server/ServerCall.h"

namespace match3 {

using kestrel::Log;
using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;

// One send: the records taken from pending with their tokens, and whether the ladder steps up.
struct ReplaySubmit::Round {
    // records[i] and tokens[i] belong together; a null token marks a record whose token query
    // failed or timed out.
    std::vector<RecordedReplay> records;
    std::vector<AuthToken::Ptr> tokens;
    bool stepUp = false;
};

ReplaySubmit::Settings ReplaySubmit::Settings::FromEnvironment(
    const kestrel::EnvironmentConfig& environment) {
    return Settings{environment.text("REPLAYHOST_URL")};
}

// Returned by reference so that start-up can set it; an uploader holds its own settings_, so a
// later change misses those already made.
ReplaySubmit::Settings& ReplaySubmit::Configured() {
    static Settings settings;
    return settings;
}

Record ReplaySubmit::RecordedReplay::arguments() const {
    Record args{{"uid", uid},
                {"player", player},
                {"time_start", timestampStarted},
                {"time_finish", timestampEnded},
                {"level_hash", levelHash},
                {"level_id", levelId},
                {"seed", seed},
                {"score", score},
                {"moves_left", movesLeft},
                {"engine", engine},
                {"rating", rating},
                {"replay", data}};
    if (env && !env->empty())
        args.append("env", *env);
    return args;
}

ReplaySubmit::ReplaySubmit(IGameModel& model, Settings settings)
    : model_(model), settings_(std::move(settings)) {}

ReplaySubmit::~ReplaySubmit() {
    if (timer_)
        kestrel::platform::Platform::timers().clearTimeout(timer_);
}

void ReplaySubmit::submit(int64_t startTime, std::shared_ptr<const GameReplay> replay,
                          Match3Engine& engine) {
    const auto& reference = replay ? replay->levelReference : nullptr;
    if (!reference || !reference->id() || !reference->hash() || engine.cheated)
        return;
    UserState* user = model_.currentUser();
    if (!user)
        return;
    RecordedReplay record;
    const std::vector<uint8_t> fresh = kestrel::platform::Platform::random().secureBytes(64);
    // The id is drawn once, here: a record that goes back to the queue keeps it, so each repeat of
    // a play carries the same uid.
    record.uid = kestrel::SHA1::hexDigest(std::span<const uint8_t>(fresh));
    record.player = user->getUID();
    // The start is narrowed as given while the end is cut from milliseconds to whole seconds
    // (1700000000999 becomes 1700000000), so startTime has to be in epoch seconds for the two to
    // compare.
    record.timestampStarted = static_cast<int32_t>(startTime);
    record.timestampEnded =
        static_cast<int32_t>(kestrel::platform::WallClock::current().epochMs() / 1000);
    record.levelId = *reference->id();
    record.levelHash = *reference->hash();
    record.seed = replay->seed;
    record.score = engine.score();
    record.movesLeft = engine.movesLeft;
    record.engine = engine.version;
    record.rating = static_cast<int32_t>(user->getRating());
    record.data = replay->toBase64();
    record.env = engine.env().encode();
    record.auth = user->auth().handle();
    pending_.push_back(std::move(record));
    schedule();
}

void ReplaySubmit::schedule() {
    // One timer serves the whole queue: a record added while it runs joins that send, and the
    // running timer keeps the delay it was armed with.
    if (timer_)
        return;
    constexpr size_t last = std::size(RetryDelays) - 1;
    // The index is held at the last entry: retryDelay_ 3 waits 30 s, while 5, 6 and beyond wait
    // 300 s.
    const double delay = RetryDelays[std::min(static_cast<size_t>(retryDelay_), last)];
    std::weak_ptr<ReplaySubmit*> weak = self_;
    timer_ = kestrel::platform::Platform::timers().setTimeout(static_cast<int64_t>(delay * 1000),
                                                              [weak] {
                                                                  if (const auto self = weak.lock())
                                                                      (*self)->send();
                                                              });
}

void ReplaySubmit::send() {
    // Cleared first, because schedule does nothing while timer_ is set; a play submitted during
    // this round can then arm a timer of its own.
    timer_ = 0;
    if (pending_.empty())
        return;
    auto round = std::make_shared<Round>();
    ValueArray tokens;
    for (RecordedReplay& record : pending_) {
        const auto holder = record.auth.lock();
        if (!holder || (*holder)->isDisposed()) {
            Log.warning(LogSender, "Replay for level $(level) was dropped: its account is gone",
                        Record{{"level", record.levelId}});
            continue;
        }
        // A token that does not come in time leaves its record for the next send.
        tokens.push_back(
            Value(Promise::WithTimeout((*holder)->queryToken(), Authorization::TokenTimeout)
                      ->then([](const Value& token) { return token; },
                             [](const Value&) { return Value(nullptr); })));
        // Pushed in the same pass as its token, which keeps the two lists aligned; post relies on
        // the tokens coming back in this order.
        round->records.push_back(std::move(record));
    }
    pending_.clear();
    if (round->records.empty())
        return;
    std::weak_ptr<ReplaySubmit*> weak = self_;
    Promise::All(std::move(tokens))->then([weak, round](const Value& got) {
        if (const auto self = weak.lock()) {
            for (const Value& token : *got.asArray())
                round->tokens.push_back(token.isNull() ? nullptr : token.objectAs<AuthToken>());
            (*self)->post(round);
        }
        return Value();
    });
}

void ReplaySubmit::post(const std::shared_ptr<Round>& round) {
    std::shared_ptr<kestrel::ClientAPIBatch> batch;
    ValueArray settled;
    std::weak_ptr<ReplaySubmit*> weak = self_;
    for (size_t i = 0; i < round->records.size(); ++i) {
        if (!round->tokens[i]) {
            round->stepUp = true;
            pending_.push_back(round->records[i]);
            continue;
        }
        if (!batch)
            batch = kestrel::ClientAPI(settings_.url, Api).startBatch();
        const PromisePtr call = kestrel::ServerCall::WithToken(
            *batch, round->tokens[i], "replay", Value(round->records[i].arguments()));
        settled.push_back(Value(call->then(
            [round, i](const Value& id) {
                Log.trace(LogSender, "Replay for level $(level) saved with id $(id)",
                          Record{{"level", round->records[i].levelId}, {"id", id}});
                return Value();
            },
            [weak, round, i](const Value& reason) {
                const auto self = weak.lock();
                if (!self)
                    return Value();
                RecordedReplay record = round->records[i];
                const Value* code = reason.isRecord() ? reason.asRecord()->find("code") : nullptr;
                const bool unanswered =
                    code && code->isString() && code->asString() == "session_error";
                if (unanswered || kestrel::ServerCall::IsInvalidToken(reason)) {
                    // Not the host's verdict on the record: it goes again, uncounted, later.
                    round->stepUp = true;
                    (*self)->pending_.push_back(std::move(record));
                    return Value();
                }
                Log.warning(LogSender,
                            "Replay for level $(level) was rejected with reason: $(reason)",
                            Record{{"level", record.levelId},
                                   {"reason", kestrel::JsonText::compact(reason)}});
                // A refusal raises the count without stepping up the delay. With MaxRetries 3 the
                // first and second refusals (retry 1 and 2) queue the record again, and the third
                // (3 < 3 fails) drops it.
                if (++record.retry < MaxRetries)
                    (*self)->pending_.push_back(std::move(record));
                return Value();
            })));
    }
    if (batch) {
        // Submitted only after the loop has added its calls. A failure here just marks the step;
        // whether a record is queued again is decided by its own call's handler above.
        settled.push_back(Value(batch->submit()->then([](const Value&) { return Value(); },
                                                      [round](const Value&) {
                                                          round->stepUp = true;
                                                          return Value();
                                                      })));
    }
    // The handlers turn rejections into plain results, so this waits for all of them, and finish
    // sees the complete pending_ and stepUp.
    Promise::All(std::move(settled))->then([weak, round](const Value&) {
        if (const auto self = weak.lock())
            (*self)->finish(round);
        return Value();
    });
}

void ReplaySubmit::finish(const std::shared_ptr<Round>& round) {
    // The step is taken once per round, however many calls set the flag: from 2 to 3 the wait
    // grows from 10 s to 30 s, and one round without the flag brings it back to 0.
    retryDelay_ = round->stepUp ? retryDelay_ + 1 : 0;
    // Also called with an empty queue; send then returns at once and no further timer is armed.
    schedule();
}

}  // namespace match3
