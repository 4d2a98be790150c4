#pragma once
// The outcome of linking VK to the current account: the code, the VK application the server
// named and the server token of the answer. Travels in a Value as a native object.

#include <string>

#include "data/Value.h"

namespace match3 {

class VKConnectResponse : public kestrel::Object {
public:
    static constexpr const char* ClassName = "match3::VKConnectResponse";
    static constexpr const char* OK = "ok";
    static constexpr const char* NOT_MODIFIED = "not_modified";
    static constexpr const char* ALREADY_LINKED = "already_linked";
    static constexpr const char* ACCOUNT_IN_USE = "account_in_use";

    VKConnectResponse(std::string code, std::string vkApp, std::string authToken)
        : code(std::move(code)), vk_app(std::move(vkApp)), auth_token(std::move(authToken)) {}

    // What the scripts read: getStatus, getToken and getVKApp (the VK application).
    const std::string& getStatus() const { return code; }
    const std::string& getToken() const { return auth_token; }
    const std::string& getVKApp() const { return vk_app; }

    std::string className() const override { return ClassName; }

    std::string code;
    std::string vk_app;
    // The server token: a credential, never logged.
    std::string auth_token;
};

}  // namespace match3
