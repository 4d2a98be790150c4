/*
 * Immutable value classes: each constructor moves its arguments into const public members, so an
 * event cannot change after it is made. The login outcomes share one base, and the type text tells
 * them apart; the error and success classes set that text themselves, while the base leaves it to
 * the creator. Profile changes stand outside that tree and derive from Object directly.
 */
#pragma once
// The events of the Facebook context, each identified by its type text and carried to the
// listener as the data of that type.

#include <optional>
#include <string>
#include <vector>

#include "ane/IFacebook.h"
#include "data/Value.h"

namespace kestrel {

class FacebookLoginEvent : public Object {
public:
    static constexpr const char* CANCELED = "facebookLoginCanceled";
    // Serves the canceled login, which has no data beyond its type; CANCELED is not preset, so the
    // creator must pass it.
    explicit FacebookLoginEvent(std::string eventType) : type(std::move(eventType)) {}
    const std::string type;
    std::string className() const override { return "kestrel::FacebookLoginEvent"; }
};

class FacebookLoginErrorEvent : public FacebookLoginEvent {
public:
    static constexpr const char* ERROR = "facebookLoginError";
    explicit FacebookLoginErrorEvent(std::string why)
        : FacebookLoginEvent(ERROR), reason(std::move(why)) {}
    const std::string reason;
    std::string className() const override { return "kestrel::FacebookLoginErrorEvent"; }
};

class FacebookLoginSuccessEvent : public FacebookLoginEvent {
public:
    static constexpr const char* SUCCESS = "facebookLoginSuccess";
    FacebookLoginSuccessEvent(std::optional<IFacebook::AccessToken> accessToken,
                              std::vector<std::string> grantedNames,
                              std::vector<std::string> deniedNames)
        : FacebookLoginEvent(SUCCESS),
          token(std::move(accessToken)),
          granted(std::move(grantedNames)),
          denied(std::move(deniedNames)) {}
    // May be empty even in a success event, so a listener has to test it before use.
    const std::optional<IFacebook::AccessToken> token;
    const std::vector<std::string> granted;
    const std::vector<std::string> denied;
    std::string className() const override { return "kestrel::FacebookLoginSuccessEvent"; }
};

class FacebookProfileChangedEvent : public Object {
public:
    static constexpr const char* CHANGED = "facebookProfileChanged";
    explicit FacebookProfileChangedEvent(std::optional<IFacebook::Profile> changed)
        : profile(std::move(changed)) {}
    // Optional too: an event can report a change without holding a profile.
    const std::optional<IFacebook::Profile> profile;
    std::string className() const override { return "kestrel::FacebookProfileChangedEvent"; }
};

}  // namespace kestrel
