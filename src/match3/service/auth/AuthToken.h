#pragma once
// One server token as the client understands it. The text's segments are separated by ".";
// the first is Base64 (standard or URL-safe alphabet, padding optional) of a UTF-8 JSON
// object with at least "uid" (text) and "expires_at" (seconds since the epoch); the later
// segments are the server's and never examined. From ReissueAhead seconds before expiry
// the client wants a new token. Expiry alone never makes a token invalid: only the server's
// refusal or the holder's end does, and an invalidated token never becomes valid again.
//
// The token text is a credential: errors and logs never quote it.

#include <functional>
#include <memory>
#include <string>

#include "data/Value.h"
#include "server/IServerToken.h"

namespace match3 {

// An Object, so that promises carry it.
class AuthToken final : public kestrel::Object,
                        public kestrel::IServerToken,
                        public std::enable_shared_from_this<AuthToken> {
    struct Key {};

public:
    using Ptr = std::shared_ptr<AuthToken>;
    // Called as (token, "invalidated").
    using Listener = std::function<void(const Ptr&, const std::string&)>;

    static constexpr double ReissueAhead = 600;

    AuthToken(Key, std::string token, std::string uid, std::string pkey, double expiresAt);

    // Raises kestrel::Error naming the segment and what is wrong with it when the text is
    // malformed. pkey may be empty (no key known).
    static Ptr Parse(const std::string& text, std::string pkey);
    // The JSON object of the text's first segment, whatever members it has; raises as Parse
    // does when the segment does not decode to an object.
    static kestrel::Value Claims(const std::string& text);
    // A token without text, invalidated from the start.
    static Ptr CreateLocal(std::string uid, std::string pkey);

    const std::string& getUID() const { return uid_; }
    const std::string& getPKey() const { return pkey_; }
    // Empty for a token made by CreateLocal.
    const std::string& getToken() const override { return token_; }
    double getExpiresAt() const { return expiresAt_; }
    double getLocalExpiresAt() const { return expiresAt_ - ReissueAhead; }

    bool isValid() const { return !invalidated_; }
    // The first call marks the token invalidated and tells the listener; later calls do
    // nothing.
    void invalidateToken() override;
    // Installs the one listener, replacing any earlier one.
    void listen(Listener listener) { listener_ = std::move(listener); }
    // Whether the device's wall clock (platform::WallClock, which tests replace) has reached
    // getLocalExpiresAt().
    bool shouldReissue() const;
    // Whether the token was issued for the account uid; a token naming another account must
    // not be used with this account's key.
    bool namesAccount(const std::string& uid) const { return uid_ == uid; }
    // The text the local account record stores.
    const std::string& serialize() const { return token_; }

    std::string className() const override { return "match3::AuthToken"; }

private:
    std::string token_;
    std::string uid_;
    std::string pkey_;
    double expiresAt_;
    bool invalidated_ = false;
    Listener listener_;
};

}  // namespace match3
