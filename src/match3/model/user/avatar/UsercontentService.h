#pragma once
// The game server's user-content service "Usercontent:0.0.1": uploads a player's picture and
// answers the reference under which the server keeps it (shown as the avatar id "user:" and
// that reference). One process-wide client, addressed by the service clients' start-up.

#include <string>

#include "promise/Promise.h"
#include "render/Bitmap.h"

namespace kestrel {
class EnvironmentConfig;
}

namespace match3 {

class Authorization;

class UsercontentService {
public:
    static constexpr const char* Api = "Usercontent:0.0.1";

    struct Settings {
        // The game server's base address followed by "/api/usercontent".
        std::string url;
        // USERCONTENT_URL.
        static Settings FromEnvironment(const kestrel::EnvironmentConfig& environment);
    };

    // The process-wide client; until configured every upload rejects naming the missing address.
    static UsercontentService& Instance();
    void configure(Settings settings) { settings_ = std::move(settings); }

    // A promise of the reference text the server stored the picture under. The pixels are
    // encoded once, before a token is asked for, and every token attempt sends the same text.
    // Rejects with the call's error, {code: "invalid_token"} after the server refused the
    // token on every attempt, a transport error, or "timeout" when no token came in time.
    kestrel::PromisePtr uploadAvatar(Authorization& auth, const kestrel::Bitmap& bitmap);

    // The `data` argument of an upload: Base64 of the zlib stream of the pixels as RGBA rows
    // top first, colour not multiplied by alpha (a transparent pixel is all zero).
    static std::string EncodePixels(const kestrel::Bitmap& bitmap);

private:
    Settings settings_;
};

}  // namespace match3
