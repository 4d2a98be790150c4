/*
 * Sends a player's daily scores, finishes and updates to the daily service, each with a token from
 * the account's holder. Submits and finishes go through queues with a ladder each, where put hands
 * over a record. Updates are sent directly: each waits for a slot on a third ladder, then runs
 * with a token and runs again at once if the server refuses that token. Replays are loaded without
 * a token.
 */
#include "match3/service/daily/Daily.h"

#include <utility>

#include "error/Error.h"
#include "match3/game/lua/LuaMatchValues.h"
#include "match3/replay/GameReplay.h"
#include "match3/service/auth/Authorization.h"
#include "match3/service/daily/DailyService.h"
#include "match3/service/user/IGameModel.h"
#include "match3/service/user/UserState.h"
#include "match3/service/utils/RetryWithNetwork.h"

namespace match3 {

using kestrel::Log;
using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;

namespace {

// Null when the cell is gone or when the destructor has cleared the pointer in it.
Daily* alive(const std::weak_ptr<Daily*>& weak) {
    const auto self = weak.lock();
    return self ? *self : nullptr;
}

Value rejected(const Value& reason) {
    return Value(Promise::Reject(reason));
}

}  // namespace

const std::vector<double>& Daily::Ladder() {
    static const std::vector<double> ladder = {1, 1, 3, 10, 30, 60, 120, 300};
    return ladder;
}

// The callbacks given to the two queues hold this itself and not the weak handle, so they may run
// only while the Daily exists. The three strategies are separate, so a failing submit does not
// slow down finishes or updates.
Daily::Daily(IGameModel& model, UserState& user)
    : model_(model),
      user_(user),
      submits_(
          RetryWithNetwork::MakeStrategy(Ladder()), [this] { return tokens(); },
          [this](const AuthToken::Ptr& token, const SubmitInfo& info) {
              return model_.dailyService().submit(token, info.profile, info.challenge, info.score,
                                                  info.shouldNotify, info.replay);
          },
          [](const SubmitInfo& info, const Value&) {
              Log.trace(DailyTexts::LogSender, "Successfully submitted daily record of $(score)",
                        Record{{"score", info.score}});
              return Value(true);
          },
          "Update failed: $(err)"),
      updateLadder_(RetryWithNetwork::MakeStrategy(Ladder())),
      finishes_(
          RetryWithNetwork::MakeStrategy(Ladder()), [this] { return tokens(); },
          [this](const AuthToken::Ptr& token, const FinishInfo& info) {
              return model_.dailyService().finish(token, info.challenge, info.list, info.maxPlayers,
                                                  info.preferedFriends);
          },
          [](const FinishInfo&, const Value& result) {
              Log.trace(DailyTexts::LogSender, "Successfully finished");
              return result;
          },
          "Finish failed: $(err)") {}

Daily::~Daily() {
    *self_ = nullptr;
    updateLadder_->dispose();
}

// The query is not forced, so a daily request leaves the account's own ladder as it is.
PromisePtr Daily::tokens() {
    return user_.auth().queryToken();
}

PromisePtr Daily::startSubmit(std::string profile, std::string challenge, int32_t score,
                              bool shouldNotify, std::string replay) {
    // The values are given by position in the order of SubmitInfo, which is not the order of the
    // parameters. Challenge, replay and profile are all texts, so a swap would still compile.
    return submits_.put(SubmitInfo{std::move(challenge), score, std::move(replay),
                                   std::move(profile), shouldNotify});
}

PromisePtr Daily::finish(std::string challenge, ValueArray list, int32_t maxPlayers,
                         std::optional<ValueArray> preferedFriends) {
    // Released before the record is replaced: the waiting request reads the pending record
    // only when its token arrives, so it carries this one.
    finishes_.ladder().notifyOnce();
    return finishes_.put(
        FinishInfo{std::move(challenge), std::move(list), maxPlayers, std::move(preferedFriends)});
}

// Releases the wait without resetting the counter, so a later failure goes on climbing from the
// same rung. It starts no request of its own.
void Daily::forceUpdate() {
    updateLadder_->notifyOnce();
}

void Daily::forceFinish() {
    finishes_.ladder().notifyOnce();
}

// Each call sends its own request, and a newer one does not replace it, unlike the pending record
// of finish. The arguments move into a shared constant record, so that reruns send the same values
// without copying them.
PromisePtr Daily::requestUpdate(std::string challenge, ValueArray list, int32_t maxPlayers,
                                bool force, std::optional<ValueArray> preferedFriends) {
    if (force)
        updateLadder_->notifyOnce();
    auto request = std::make_shared<const FinishInfo>(
        FinishInfo{std::move(challenge), std::move(list), maxPlayers, std::move(preferedFriends)});
    const std::weak_ptr<Daily*> weak = self_;
    // A refused slot ("disposed") passes on to the caller.
    return updateLadder_->takeNextSlot()->then([weak, request](const Value&) -> Value {
        Daily* self = alive(weak);
        if (!self)
            return rejected(DailyTexts::Disposed);
        // The slot is taken once, here; the reruns inside updateRun do not wait for another.
        return Value(self->updateRun(request, Authorization::MaxTokenRuns));
    });
}

// One run: get a token, send the update, then judge the outcome. A failed token query skips the
// sending and reaches the same failure handler as a failed update.
PromisePtr Daily::updateRun(const std::shared_ptr<const FinishInfo>& request, int runsLeft) {
    const std::weak_ptr<Daily*> weak = self_;
    return tokens()
        ->then([weak, request](const Value& value) -> Value {
            Daily* self = alive(weak);
            if (!self)
                return rejected(DailyTexts::Disposed);
            const AuthToken::Ptr token = value.objectAs<AuthToken>();
            // Checked here so that the service is not called with a null token; the rejection then
            // climbs the ladder like other failures.
            if (!token)
                return rejected(Value::error(kestrel::Error("the token query gave no token")));
            return Value(self->model_.dailyService().update(token, request->challenge,
                                                            request->list, request->maxPlayers,
                                                            request->preferedFriends));
        })
        ->then(
            [weak](const Value& result) -> Value {
                if (Daily* self = alive(weak))
                    self->updateLadder_->resetCounter();
                return result;
            },
            [weak, request, runsLeft](const Value& reason) -> Value {
                Daily* self = alive(weak);
                if (!self)
                    return rejected(reason);
                // A refused token is no reason to wait, so the next run starts at once and the
                // counter stays. With 3 runs allowed, runsLeft goes 3, 2, 1, and a third refusal
                // falls through to climb the ladder once. A disposed ladder ends the reruns as
                // well.
                if (kestrel::ServerCall::IsInvalidToken(reason) && runsLeft > 1 &&
                    !self->updateLadder_->disposed())
                    return Value(self->updateRun(request, runsLeft - 1));
                // The failure is not retried here: the caller gets the reason, and the climbed
                // counter slows down the next requestUpdate.
                self->updateLadder_->increaseCounter();
                return rejected(reason);
            });
}

// An answer that is no object, or has no "replay" or a null one, means there is no replay and
// gives null. A value of another type is an error, and a text, even an empty one, goes to the
// decoder.
std::shared_ptr<GameReplay> Daily::ReplayFromAnswer(const Value& answer) {
    const Value* text = answer.isRecord() ? answer.asRecord()->find("replay") : nullptr;
    if (!text || text->isNullish())
        return nullptr;
    if (!text->isString())
        throw kestrel::Error("the daily replay answer's \"replay\" is a " + text->typeName() +
                             ", not a text");
    return GameReplay::FromBase64(text->asString());
}

// The handler uses nothing of the Daily, so it needs no handle and may finish after the Daily is
// gone. An exception from ReplayFromAnswer rejects the promise.
PromisePtr Daily::loadReplay(const std::string& uid, const std::string& challenge) {
    return model_.dailyService().loadReplay(uid, challenge)->then([](const Value& answer) {
        std::shared_ptr<GameReplay> replay = ReplayFromAnswer(answer);
        return replay ? Value(std::make_shared<GameReplayObject>(std::move(replay)))
                      : Value(nullptr);
    });
}

// Leaves self_ set, so callbacks still find the Daily afterwards; that is why updateRun also asks
// whether the ladder is disposed.
void Daily::dispose() {
    submits_.dispose();
    finishes_.dispose();
    updateLadder_->dispose();
}

}  // namespace match3
