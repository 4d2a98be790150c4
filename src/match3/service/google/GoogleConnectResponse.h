#pragma once
// The outcome of linking Google to the current account, as the server answered: the code and
// the server token (absent when the server gave none).

#include <optional>
#include <string>

#include "data/Value.h"

namespace match3 {

class GoogleConnectResponse : public kestrel::Object {
public:
    static constexpr const char* ClassName = "match3::GoogleConnectResponse";

    GoogleConnectResponse(std::string code, std::optional<std::string> authToken)
        : code(std::move(code)), auth_token(std::move(authToken)) {}
    std::string className() const override { return ClassName; }

    std::string code;
    std::optional<std::string> auth_token;
};

}  // namespace match3
