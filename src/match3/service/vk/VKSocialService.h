#pragma once
// The client of the game server's VK social service "VKSocial:0.0.1", which keeps the VK
// player's progress (score, level, completed missions). A record travels as the Base64 of
// its zlib-compressed JSON text, with a hash over the payload, the VK auth material and the
// build's social hash key (a setting, never logged).

#include <optional>
#include <string>

#include "data/Value.h"
#include "promise/Promise.h"

namespace kestrel {
class EnvironmentConfig;
}

namespace match3 {

class VKSocialService {
public:
    static constexpr const char* Api = "VKSocial:0.0.1";

    struct Settings {
        // The save service's address: the game server's base address and "/api/save".
        std::string url;
        std::string hashKey;
        // SAVE_URL and VK_SOCIAL_HASH_KEY.
        static Settings FromEnvironment(const kestrel::EnvironmentConfig& environment);
    };

    explicit VKSocialService(Settings settings) : settings_(std::move(settings)) {}
    VKSocialService(const VKSocialService&) = delete;
    VKSocialService& operator=(const VKSocialService&) = delete;

    // Until configured every save rejects naming what is missing.
    static VKSocialService& Instance();
    void configure(Settings settings) { settings_ = std::move(settings); }
    const Settings& settings() const { return settings_; }

    // The call "save" with the record; resolves with the server's answer. Without auth
    // material (null) the call carries null and the hash an empty text in its place.
    kestrel::PromisePtr save(const std::optional<std::string>& vkAuth, const kestrel::Value& data);

    // The Base64 of the zlib-compressed JSON text of the record.
    static std::string Payload(const kestrel::Value& data);
    // The SHA-1 hex digest of payload, "|", vkAuth, "|" and the key.
    static std::string SaveHash(const std::string& payload, const std::string& vkAuth,
                                const std::string& key);

private:
    Settings settings_;
};

}  // namespace match3
