#pragma once
// The outcome of linking OK to the current account: the code, the OK application of the
// answer and the server token. Travels in a Value as a native object.

#include <string>

#include "data/Value.h"

namespace match3 {

class OKConnectResponse : public kestrel::Object {
public:
    static constexpr const char* ClassName = "match3::OKConnectResponse";
    static constexpr const char* OK = "ok";
    static constexpr const char* NOT_MODIFIED = "not_modified";
    static constexpr const char* ALREADY_LINKED = "already_linked";
    static constexpr const char* ACCOUNT_IN_USE = "account_in_use";

    OKConnectResponse(std::string code, std::string okApp, std::string authToken)
        : code(std::move(code)), ok_app(std::move(okApp)), auth_token(std::move(authToken)) {}

    // What the scripts read: getStatus, getToken and getVKApp (the OK application).
    const std::string& getStatus() const { return code; }
    const std::string& getToken() const { return auth_token; }
    const std::string& getVKApp() const { return ok_app; }

    std::string className() const override { return ClassName; }

    std::string code;
    std::string ok_app;
    // The server token: a credential, never logged.
    std::string auth_token;
};

}  // namespace match3
