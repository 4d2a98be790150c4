#pragma once
// The GamePush platform through the page: login, the player's profile with the auth data
// the game server checks (a credential: never logged), and the partner platform, asked at
// most once a run.

#include <memory>
#include <string>

#include "data/Value.h"
#include "match3/service/social/SocialProfile.h"
#include "promise/Promise.h"

namespace match3 {

class GamePushAppInfo {
public:
    explicit GamePushAppInfo(std::string projectID) : projectID(std::move(projectID)) {}
    static const GamePushAppInfo* Instance();
    // From the page parameter gamepush_app: its "project-id" text; anything else raises.
    static void Initialize(const kestrel::Value& settings);
    static void SetInstance(std::unique_ptr<GamePushAppInfo> info);

    std::string projectID;
};

class GamePushProfile : public SocialProfile, public kestrel::Object {
public:
    static constexpr const char* ClassName = "match3::GamePushProfile";
    // platform ":" platformTag ":" authInfo.
    std::string getAuthSignature() const;
    bool matchesUserInfo(const UserInfo& info) const override;
    std::string className() const override { return ClassName; }

    std::string projectID;
    std::string userID;
    std::string authInfo;
    std::string platform;
    std::string platformTag;
    std::string name;
    std::string avatar;
};

class GamePushPlatform : public kestrel::Object {
public:
    static constexpr const char* ID_PIKABU = "pikabu";
    static constexpr const char* ID_OTHER = "other";

    GamePushPlatform(std::string id, std::string type, std::string tag)
        : id(std::move(id)), type(std::move(type)), tag(std::move(tag)) {}
    std::string className() const override { return "GamePushPlatform"; }

    std::string id;
    std::string type;
    std::string tag;
};

class GamePushConnectResponse : public kestrel::Object {
public:
    static constexpr const char* ClassName = "match3::GamePushConnectResponse";
    static constexpr const char* OK = "ok";
    static constexpr const char* NOT_MODIFIED = "not_modified";
    static constexpr const char* ALREADY_LINKED = "already_linked";
    static constexpr const char* ACCOUNT_IN_USE = "account_in_use";

    GamePushConnectResponse(std::string code, std::string auth_token, std::string project_id)
        : code(std::move(code)),
          auth_token(std::move(auth_token)),
          project_id(std::move(project_id)) {}
    std::string className() const override { return ClassName; }

    std::string code;
    std::string auth_token;
    std::string project_id;
};

class GamePushConnection {
public:
    static GamePushConnection& Instance();

    // "gamepush_login_player" / "gamepush_get_player": a new profile, or null for a null
    // answer; it becomes the current profile.
    kestrel::PromisePtr login();
    kestrel::PromisePtr queryProfile();
    bool isAvailable() const;
    const std::shared_ptr<GamePushProfile>& getCurrentProfile() const { return profile_; }
    // The one "gamepush_get_platform" query of the run, whatever its outcome.
    kestrel::PromisePtr getPlatform();

    // Null for a null answer; raises naming the call and the field.
    static std::shared_ptr<GamePushProfile> ReadProfile(const std::string& call,
                                                        const kestrel::Value& answer);
    // Tests: forgets the profile and the platform query.
    void resetForTesting();

private:
    kestrel::PromisePtr askProfile(const std::string& call);

    std::shared_ptr<GamePushProfile> profile_;
    kestrel::PromisePtr platform_;
};

}  // namespace match3
