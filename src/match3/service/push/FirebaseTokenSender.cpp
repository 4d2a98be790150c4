/*
 * Keeps the server informed of the push token with a request flag, at most one running submission
 * and a retry ladder. New tokens and account changes end in Request(), which sets the flag and
 * lets StartNext() chain the ladder slot, the server token and the update. Finished() then clears
 * the submission and calls StartNext() again, so several changes during one run lead to a single
 * further submission. The state lives in a shared object that the callbacks hold weakly.
 */
#include "match3/service/push/FirebaseTokenSender.h"

#include "log/Logger.h"
#include "match3/service/auth/AuthService.h"
#include "match3/service/auth/AuthToken.h"
#include "match3/service/auth/Authorization.h"
#include "match3/service/push/Firebase.h"
#include "match3/service/user/IGameModel.h"
#include "match3/service/user/UserState.h"
#include "match3/service/utils/RetryWithNetwork.h"
#include "server/ServerCall.h"
#include "text/TextManager.h"

namespace match3 {

using kestrel::Log;
using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;

FirebaseTokenSender::FirebaseTokenSender(IGameModel& model, CurrentUser currentUser)
    : state_(std::make_shared<State>()) {
    state_->model = &model;
    state_->currentUser = std::move(currentUser);
    state_->ladder = RetryWithNetwork::MakeStrategy({1, 1, 3, 10, 30, 60, 120, 300});
    std::weak_ptr<State> weak = state_;
    // The weak state guards the raw this pointer: once the state is released, an announcement is
    // ignored.
    Firebase::Instance().setNewTokenHandler([this, weak](const std::string& token) {
        if (weak.lock())
            onNewToken(token);
    });
}

FirebaseTokenSender::~FirebaseTokenSender() {
    Firebase::Instance().setNewTokenHandler({});
    // Disposing the ladder also marks the state as ended: Finished() tests for it and then starts
    // no retry.
    state_->ladder->dispose();
}

void FirebaseTokenSender::onNewToken(const std::string& token) {
    // The same token announced twice makes one request, because storing it and calling Request()
    // go together.
    if (state_->token == token)
        return;
    state_->token = token;
    Request(state_);
}

// The account argument is not read. StartNext() asks currentUser(), possibly during this very
// call, so that function must already give the new account.
void FirebaseTokenSender::onUserUpdated(const std::shared_ptr<UserState>&) {
    if (state_->token) {
        // The new account is linked to the known token.
        Request(state_);
        return;
    }
    std::weak_ptr<State> weak = state_;
    Firebase::Instance().queryToken()->then(
        [weak](const Value& token) {
            std::shared_ptr<State> state = weak.lock();
            // An announcement may have stored the same token while the query ran; then nothing is
            // left to request.
            if (state && token.isString() && state->token != token.asString()) {
                state->token = token.asString();
                Request(state);
            }
            return Value();
        },
        [](const Value& error) {
            Log.trace(Sender, "Firebase token error: $(err)", Record{{"err", error}});
            return Value();
        });
}

void FirebaseTokenSender::Request(const std::shared_ptr<State>& state) {
    state->requested = true;
    if (!state->submission)
        StartNext(state);
}

void FirebaseTokenSender::StartNext(const std::shared_ptr<State>& state) {
    if (state->submission || !state->requested)
        return;
    // Cleared before the submission starts, so a flag found set when it succeeds means that
    // something changed meanwhile.
    state->requested = false;
    std::shared_ptr<UserState> user = state->currentUser ? state->currentUser() : nullptr;
    // Without an account nothing is sent; the next account change asks again.
    if (!user)
        return;
    std::weak_ptr<State> weak = state;
    // The account is fixed here, but the push token is read only once the server token has
    // arrived, so a newer push token already goes out with this submission.
    state->submission =
        state->ladder->takeNextSlot()
            ->then([user](const Value&) { return Value(user->auth().queryToken()); })
            ->then([weak](const Value& token) -> Value {
                std::shared_ptr<State> s = weak.lock();
                if (!s || !s->token)
                    return Value();
                return Value(s->model->authService().updateFirebaseKey(
                    token.objectAs<AuthToken>(), *s->token,
                    kestrel::TextManager::Instance().getLocaleID()));
            });
    // The rejection handler receives a failure of any step chained above.
    state->submission->then(
        [weak](const Value&) {
            Finished(weak, nullptr);
            return Value();
        },
        [weak](const Value& error) {
            Finished(weak, &error);
            return Value();
        });
}

void FirebaseTokenSender::Finished(const std::weak_ptr<State>& weak, const Value* failure) {
    std::shared_ptr<State> state = weak.lock();
    if (!state || state->ladder->disposed())
        return;
    if (!failure) {
        Log.trace(Sender, "Firebase token successfully submitted");
        state->ladder->resetCounter();
    } else {
        // A refused update and a server token not obtained alike are tried again after
        // the ladder's next wait.
        state->requested = true;
        // Raised before StartNext() takes the next slot, so the retry is already subject to the
        // higher count.
        state->ladder->increaseCounter();
        // An invalid server token is retried like other failures, only without a warning.
        if (!kestrel::ServerCall::IsInvalidToken(*failure))
            Log.warning(Sender, "Firebase token submit failed: $(err)", Record{{"err", *failure}});
    }
    // Must precede StartNext(), which returns at once while a submission is set. A retry asks for
    // the current account again.
    state->submission.reset();
    StartNext(state);
}

}  // namespace match3
