/*
 * Maps each operation to a native function of the context. initialize, login and request hand back
 * futures, while get_token and logout use the direct call, so an error answer there is raised to
 * the caller.
 */
#include "ane/vk/VKExtension.h"

#include <exception>

#include "data/NumberText.h"
#include "serialize/JsonParser.h"

namespace kestrel {

namespace {

// Accepts a number as well as text. A missing key or another type gives an empty string, so a
// record without "uid" still yields a token, with that field empty.
std::string VKText(const Record& object, const char* key) {
    const Value* value = object.find(key);
    if (value && value->isNumber())
        return NumberText::format(value->asNumber());
    return value && value->isString() ? value->asString() : std::string();
}

}  // namespace

std::optional<VKAccessToken> VKAccessToken::FromObject(const Value& object) {
    if (!object.isRecord())
        return std::nullopt;
    return VKAccessToken{VKText(*object.asRecord(), "uid"), VKText(*object.asRecord(), "token")};
}

VKExtension::VKExtension() : ExtensionBase(ContextType) {}

ANEFuturePtr VKExtension::initialize(const std::string& appId) {
    return invoke_async("initialize", {appId});
}

ANEFuturePtr VKExtension::login(const std::string& permissions) {
    return invoke_async("login", {permissions});
}

std::optional<VKAccessToken> VKExtension::get_token() {
    const Value answer = invoke("get_token");
    if (!answer.isString())
        return std::nullopt;
    // The native call stays outside this block, so only unreadable text is logged and turned into
    // none. The text "null" parses without error and becomes none in FromObject, with no log line.
    try {
        return VKAccessToken::FromObject(JsonParser::parse(answer.asString()));
    } catch (const std::exception& e) {
        log(std::string("get_token: unreadable answer: ") + e.what());
        return std::nullopt;
    }
}

void VKExtension::logout() {
    invoke("logout");
}

ANEFuturePtr VKExtension::request(const std::string& method, const ANERequestParams& params) {
    return invoke_async("request", {method, Pairs(params)});
}

platform::NativeValue VKExtension::Pairs(const ANERequestParams& params) {
    std::vector<platform::NativeValue> pairs;
    pairs.reserve(params.size());
    for (const auto& [key, value] : params)
        pairs.push_back(platform::NativeValue::Array({key, value}));
    return platform::NativeValue::Array(std::move(pairs));
}

}  // namespace kestrel
