#pragma once
// Sends the device's push token to the auth service whenever the token or the current
// account changes: one submission at a time, each after its ladder slot, with the account's
// server token and the current locale. A failed submission (the update refused, or no
// server token obtained) is tried again after the ladder's next wait. The push token is a
// credential and is never logged.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "promise/Promise.h"

namespace match3 {

class IGameModel;
class RetryStrategy;
class UserState;

class FirebaseTokenSender {
public:
    static constexpr const char* Sender = "firebase";
    using CurrentUser = std::function<std::shared_ptr<UserState>()>;

    // model: its auth service; currentUser: the model's current account (null without one).
    // Installs its handler for new tokens on Firebase::Instance().
    FirebaseTokenSender(IGameModel& model, CurrentUser currentUser);
    // Drops its handler and ladder; a submission still running sends nothing more.
    ~FirebaseTokenSender();
    FirebaseTokenSender(const FirebaseTokenSender&) = delete;
    FirebaseTokenSender& operator=(const FirebaseTokenSender&) = delete;

    // The model made an account current (or none).
    void onUserUpdated(const std::shared_ptr<UserState>& user);
    // A token the extension announced.
    void onNewToken(const std::string& token);

    const std::optional<std::string>& lastToken() const { return state_->token; }
    bool submitting() const { return state_->submission != nullptr; }
    RetryStrategy& ladder() { return *state_->ladder; }

private:
    struct State {
        IGameModel* model;
        CurrentUser currentUser;
        std::optional<std::string> token;
        bool requested = false;
        kestrel::PromisePtr submission;
        std::shared_ptr<RetryStrategy> ladder;
    };
    static void Request(const std::shared_ptr<State>& state);
    static void StartNext(const std::shared_ptr<State>& state);
    static void Finished(const std::weak_ptr<State>& weak, const kestrel::Value* failure);

    std::shared_ptr<State> state_;
};

}  // namespace match3
