#include "match3/app/utils/HotfixFetcher.h"

#include <utility>

#include "app/BuildID.h"
#include "app/EnvironmentConfig.h"
#include "crypto/Ed25519.h"
#include "data/Base64.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "lua/LuaContext.h"
#include "lua/LuaReference.h"
#include "lua/LuaState.h"
#include "net/http/HttpLoadData.h"
#include "promise/Promise.h"
#include "serialize/JsonParser.h"
#include "updater/Version.h"

namespace match3 {

using kestrel::Error;
using kestrel::Log;
using kestrel::Record;
using kestrel::Value;

namespace {

constexpr const char* Sender = "hotfix";
constexpr const char* Failure = "Failed to load hotfix data: $(err)";

HotfixFetcher::Settings& Current() {
    static HotfixFetcher::Settings settings;
    return settings;
}

bool Blank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

void Warn(const Value& err) {
    Log.warning(Sender, Failure, Record{{"err", err}});
}

constexpr const char* SignedPrefix = "gemvale-hotfix/1\n";

std::string Numbers(const kestrel::Version& v) {
    return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
}

// Three runs of at most nine digits joined by dots.
bool PlainVersion(const std::string& text) {
    int parts = 1;
    size_t digits = 0;
    for (char c : text) {
        if (c == '.') {
            if (digits == 0)
                return false;
            ++parts;
            digits = 0;
        } else if (c >= '0' && c <= '9' && digits < 9) {
            ++digits;
        } else {
            return false;
        }
    }
    return parts == 3 && digits > 0;
}

// The version of a range end, "major.minor.patch".
kestrel::Version RangeEnd(const Value& end) {
    if (!end.isString())
        throw Error("the hotfix build range holds " + end.typeName() + ", not a version text");
    if (!PlainVersion(end.asString()))
        throw Error("the hotfix build range holds \"" + end.asString() +
                    "\", not a version major.minor.patch");
    return *kestrel::Version::ParseSemVer(end.asString());
}

}  // namespace

HotfixFetcher::Settings HotfixFetcher::Settings::FromEnvironment(
    const kestrel::EnvironmentConfig& environment) {
    return Settings{environment.text("RUNTIME_CONFIG_URL"), environment.text("HOTFIX_PUBLIC_KEY"),
                    BuildVersion()};
}

std::string HotfixFetcher::VersionOfBuildID(std::string_view id) {
    const std::optional<kestrel::Version> v = kestrel::Version::ParseBuildID(id);
    return v ? Numbers(*v) : "0.0.0";
}

std::string HotfixFetcher::BuildVersion() {
    return VersionOfBuildID(kestrel::BuildID::ID);
}

void HotfixFetcher::Configure(Settings settings) {
    Current() = std::move(settings);
}

std::string HotfixFetcher::HotfixOf(const std::string& answer, const std::string& publicKey,
                                    const std::string& build) {
    if (answer.size() > MaxAnswerBytes)
        throw Error("the runtime configuration has more than " + std::to_string(MaxAnswerBytes) +
                    " bytes");
    const Value config = kestrel::JsonParser::parse(answer);
    if (!config.isRecord())
        throw Error("the runtime configuration is not a JSON object");
    const Value* hotfix = config.asRecord()->find("lua_hotfix");
    if (!hotfix || !hotfix->isString() || Blank(hotfix->asString()))
        return {};
    const std::string& text = hotfix->asString();
    if (publicKey.empty())
        throw Error("the build has no key to verify a hotfix with");
    const Value* range = config.asRecord()->find("lua_hotfix_builds");
    if (!range || !range->isArray() || range->asArray()->size() != 2)
        throw Error(
            "the hotfix names no build range (a list of the lowest and the highest "
            "version)");
    const Value& lowestText = (*range->asArray())[0];
    const Value& highestText = (*range->asArray())[1];
    const kestrel::Version lowest = RangeEnd(lowestText);
    const kestrel::Version highest = RangeEnd(highestText);
    const Value* signature = config.asRecord()->find("lua_hotfix_sig");
    if (!signature || !signature->isString())
        throw Error("the hotfix has no signature");
    kestrel::ByteArray signatureBytes;
    try {
        signatureBytes = kestrel::Base64::decode(signature->asString());
    } catch (const Error& e) {
        throw Error(std::string("the hotfix signature is not Base64: ") + e.what());
    }
    if (signatureBytes.length() != kestrel::Ed25519::SignatureBytes)
        throw Error("the hotfix signature has " + std::to_string(signatureBytes.length()) +
                    " bytes, not 64");
    const kestrel::ByteArray key = kestrel::Base64::decode(publicKey);
    const std::string message = std::string(SignedPrefix) + lowestText.asString() + "\n" +
                                highestText.asString() + "\n" + text;
    const auto* bytes = reinterpret_cast<const uint8_t*>(message.data());
    if (!kestrel::Ed25519::verify({bytes, message.size()}, signatureBytes.bytes(), key.bytes()))
        throw Error("the hotfix signature does not verify");
    if (!PlainVersion(build))
        throw Error("the build's version \"" + build + "\" is not a version major.minor.patch");
    const kestrel::Version running = *kestrel::Version::ParseSemVer(build);
    if (kestrel::Version::Compare(running, lowest) < 0 ||
        kestrel::Version::Compare(running, highest) > 0)
        throw Error("the hotfix is for the builds " + lowestText.asString() + " to " +
                    highestText.asString() + ", not for " + build);
    return text;
}

void HotfixFetcher::FetchWithCallback(const std::shared_ptr<kestrel::LuaReference>& ref) {
    if (!ref)
        throw Error("a hotfix fetch needs the function that receives the hotfix");
    const Settings settings = Current();
    if (settings.url.empty()) {
        Warn(Value("the build has no runtime configuration address"));
        return;
    }
    auto listener = std::make_shared<kestrel::HttpLoadDataPromiseListener>();
    kestrel::PromisePtr promise = listener->getPromise();
    kestrel::HttpLoadData::Make(kestrel::HttpRequest::URL(settings.url), listener)->load();
    promise->then(
        [ref, key = settings.publicKey, build = settings.build](const Value& answer) {
            // The application reloaded meanwhile: its scripts are gone.
            if (!ref->isValid())
                return Value();
            std::string hotfix;
            try {
                hotfix =
                    HotfixOf(answer.isString() ? answer.asString() : std::string(), key, build);
            } catch (const Error& e) {
                Warn(Value(std::string(e.what())));
                return Value();
            }
            if (hotfix.empty())
                return Value();
            kestrel::LuaState& lua = ref->getLua().getMainThread();
            const int top = lua.getTop();
            ref->push(lua);
            lua.pushString(hotfix);
            lua.pcall(1, 0, Sender);
            lua.setTop(top);
            return Value();
        },
        [](const Value& reason) {
            Warn(reason);
            return Value();
        });
}

}  // namespace match3
