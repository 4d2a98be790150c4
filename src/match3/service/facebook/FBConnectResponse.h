#pragma once
// The outcome of linking Facebook to the current account, as the server answered: the code,
// the Facebook application it names and the server token (absent when the server gave none).

#include <optional>
#include <string>

#include "data/Value.h"

namespace match3 {

class FBConnectResponse : public kestrel::Object {
public:
    static constexpr const char* ClassName = "match3::FBConnectResponse";
    static constexpr const char* OK = "ok";
    static constexpr const char* NOT_MODIFIED = "not_modified";
    static constexpr const char* ALREADY_LINKED = "already_linked";
    static constexpr const char* ACCOUNT_IN_USE = "account_in_use";

    FBConnectResponse(std::string code, std::string fbApp, std::optional<std::string> authToken)
        : code(std::move(code)), fb_app(std::move(fbApp)), auth_token(std::move(authToken)) {}
    std::string className() const override { return ClassName; }

    std::string code;
    std::string fb_app;
    std::optional<std::string> auth_token;
};

}  // namespace match3
