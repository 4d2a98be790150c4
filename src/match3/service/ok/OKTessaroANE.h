#pragma once
// OK in the Android app, through the "ok" context of the maker's native extension: the
// stored token, the own profile from "users.getCurrentUser", friends from
// "friends.getAppUsers", login. The listener is never called.

#include <optional>
#include <string>

#include "ane/IOK.h"
#include "match3/service/ok/IOKConnection.h"

namespace match3 {

class OKTessaroANE : public IOKConnection {
public:
    // The context outlives the connection. Initialises it with OKAppInfo's id and public key,
    // then fetches the stored token.
    explicit OKTessaroANE(kestrel::IOK& context);
    ~OKTessaroANE() override;

    kestrel::PromisePtr login() override;
    // Rejects with "no access token" until a token arrived.
    kestrel::PromisePtr query_profile() override;
    // Rejects with "not implemented".
    kestrel::PromisePtr invite_friends(const kestrel::ValueArray& preselect) override;
    kestrel::PromisePtr query_friends() override;
    bool logout() override;
    void set_listener(IOKListener* listener) override { listener_ = listener; }

    // Token data {access_token, session_secret_key}; null (or no object) clears the token.
    void applyTokenData(const kestrel::Value& data);
    bool hasToken() const { return token_.has_value(); }

    // The friend ids of a "friends.getAppUsers" answer: every value of the object as text,
    // split at ",", in order.
    static kestrel::ValueArray SplitFriendIds(const kestrel::Value& answer);

private:
    struct Token {
        std::string access;
        std::string secret;
    };

    kestrel::IOK& context_;
    IOKListener* listener_ = nullptr;
    kestrel::PromisePtr initialized_;
    std::optional<Token> token_;
    std::shared_ptr<OKTessaroANE*> self_ = std::make_shared<OKTessaroANE*>(this);
};

}  // namespace match3
