#pragma once
// The Yandex Games portal through the page: login, the player's profile with the signature
// the game server checks (a credential: never logged), reviews, the promotion link and the
// portal's small services. A lite player is given no profile.

#include <memory>
#include <optional>
#include <string>

#include "data/Value.h"
#include "match3/service/social/SocialProfile.h"
#include "promise/Promise.h"

namespace match3 {

class YandexProfile : public SocialProfile, public kestrel::Object {
public:
    static constexpr const char* ClassName = "match3::YandexProfile";
    // The unique id when not empty, else the user id.
    std::string get_player_id() const;
    // With extra ids holding a key: "$", Base64 of their JSON text, "$$", the signature;
    // else the signature.
    std::string getAuthSignature() const;
    bool matchesUserInfo(const UserInfo& info) const override;
    std::string className() const override { return ClassName; }

    std::string app_id;
    std::optional<std::string> user_id;
    std::string unique_id;
    std::string name;
    std::string photo_small;
    std::string photo_medium;
    std::string photo_large;
    std::string signature;
    std::shared_ptr<kestrel::Record> extra_ids;
    bool is_lite = false;
};

class YandexConnectResponse : public kestrel::Object {
public:
    static constexpr const char* ClassName = "match3::YandexConnectResponse";
    static constexpr const char* OK = "ok";
    static constexpr const char* NOT_MODIFIED = "not_modified";
    static constexpr const char* ALREADY_LINKED = "already_linked";
    static constexpr const char* ACCOUNT_IN_USE = "account_in_use";

    YandexConnectResponse(std::string code, std::string auth_token)
        : code(std::move(code)), auth_token(std::move(auth_token)) {}
    std::string className() const override { return ClassName; }

    std::string code;
    std::string auth_token;
};

class YandexConnection {
public:
    static YandexConnection& Instance();

    // "ya_login_player" / "ya_get_player": the converted profile, null for a lite player;
    // it becomes the current profile.
    kestrel::PromisePtr login();
    kestrel::PromisePtr queryProfile();
    // Whether the Yandex Games settings exist.
    bool isAvailable() const;
    const std::shared_ptr<YandexProfile>& getCurrentProfile() const { return profile_; }
    // "ya_open_review", only logged.
    void openReview();
    kestrel::PromisePtr canReview();
    // "ya_get_valdrune_link"; raises when the page gives no text.
    std::string getValdruneLink();

    // The profile of a player answer (null for lite); raises naming the call and the field.
    static std::shared_ptr<YandexProfile> ReadProfile(const std::string& call,
                                                      const kestrel::Value& answer);
    // Tests: forgets the current profile.
    void resetForTesting() { profile_.reset(); }

private:
    kestrel::PromisePtr askProfile(const std::string& call);

    std::shared_ptr<YandexProfile> profile_;
};

}  // namespace match3
