/*
 * Asks the hosting page for the GamePush player and platform and turns its answers into objects.
 * Both login() and queryProfile() go through askProfile(), which also remembers the latest profile
 * in the connection, while the platform is asked for once and its promise is shared. Availability
 * depends solely on the application info, which Initialize() installs from the page settings.
 */
#include "match3/service/gamepush/GamePushConnection.h"

#include "error/Error.h"
#include "log/Logger.h"
#include "match3/service/social/PageAnswer.h"
#include "match3/service/user/UserInfo.h"
#include "match3/service/user/UserProviderGamePush.h"

namespace match3 {

using kestrel::Log;
using kestrel::PromisePtr;
using kestrel::Value;

namespace {
// A static inside the function is created on first use, so it does not depend on the
// initialization order of other globals.
std::unique_ptr<GamePushAppInfo>& Installed() {
    static std::unique_ptr<GamePushAppInfo> info;
    return info;
}
}  // namespace

const GamePushAppInfo* GamePushAppInfo::Instance() {
    return Installed().get();
}

// Replacing the info destroys the previous object, so a pointer obtained earlier from Instance()
// must not be kept across this call. Passing null makes isAvailable() false.
void GamePushAppInfo::SetInstance(std::unique_ptr<GamePushAppInfo> info) {
    Installed() = std::move(info);
}

// The check comes before the installation, so bad settings throw and leave any info already
// installed in place.
void GamePushAppInfo::Initialize(const Value& settings) {
    const Value* id = settings.isRecord() ? settings.asRecord()->find("project-id") : nullptr;
    if (!id || !id->isString())
        throw kestrel::Error("page parameter gamepush_app: no text \"project-id\"");
    SetInstance(std::make_unique<GamePushAppInfo>(id->asString()));
}

// The separators are written even around empty parts: platform "A", tag "B" and info "C" give
// "A:B:C", while an empty platform and tag give "::C".
std::string GamePushProfile::getAuthSignature() const {
    return platform + ":" + platformTag + ":" + authInfo;
}

// A user without a GamePush provider for this project does not match.
bool GamePushProfile::matchesUserInfo(const UserInfo& info) const {
    const UserProviderGamePush* provider = info.getGamePushProvider(projectID);
    return provider && provider->isCompatible(projectID, userID);
}

GamePushConnection& GamePushConnection::Instance() {
    static GamePushConnection connection;
    return connection;
}

std::shared_ptr<GamePushProfile> GamePushConnection::ReadProfile(const std::string& call,
                                                                 const Value& answer) {
    if (answer.isNullish())
        return nullptr;
    PageAnswer a(call, answer);
    auto p = std::make_shared<GamePushProfile>();
    p->authInfo = a.text("authInfo");
    p->projectID = a.text("projectID");
    p->userID = a.text("userID");
    p->platform = a.optionalText("platform");
    p->platformTag = a.optionalText("platformTag");
    p->avatar = a.optionalText("avatar");
    p->name = a.optionalText("name");
    return p;
}

PromisePtr GamePushConnection::askProfile(const std::string& call) {
    return PageAnswer::Invoke(call)->then([this, call](const Value& answer) {
        // A null answer clears the remembered profile, so a player who is no longer known does not
        // linger from an earlier call.
        profile_ = ReadProfile(call, answer);
        return profile_ ? Value(profile_) : Value(nullptr);
    });
}

PromisePtr GamePushConnection::login() {
    return askProfile("gamepush_login_player");
}

PromisePtr GamePushConnection::queryProfile() {
    return askProfile("gamepush_get_player");
}

bool GamePushConnection::isAvailable() const {
    return GamePushAppInfo::Instance() != nullptr;
}

PromisePtr GamePushConnection::getPlatform() {
    // Callers arriving while the first request is still open get the same promise, so the page is
    // not asked twice.
    if (platform_)
        return platform_;
    platform_ = PageAnswer::Invoke("gamepush_get_platform")->then([](const Value& answer) -> Value {
        if (answer.isNullish())
            return Value(nullptr);
        PageAnswer a("gamepush_get_platform", answer);
        const std::string type = a.optionalText("type");
        const std::string tag = a.optionalText("tag");
        // Both parts must match: type "PARTNER" with another tag counts as the other platform, and
        // so does "gp-1" under another type.
        const bool pikabu = type == "PARTNER" && tag == "gp-1";
        Log.debug("GamePushConnection", pikabu ? "Using PIKABU platform" : "Using OTHER platform");
        return Value(std::make_shared<GamePushPlatform>(
            pikabu ? GamePushPlatform::ID_PIKABU : GamePushPlatform::ID_OTHER, type, tag));
    });
    // Kept for the run: a failure stays the answer, and each caller handles its own use.
    platform_->suppress();
    return platform_;
}

// Dropping the kept promise makes the next getPlatform() ask the page again.
void GamePushConnection::resetForTesting() {
    profile_.reset();
    platform_.reset();
}

}  // namespace match3
