#pragma once
// Test helper: the game server's user-content service "Usercontent:0.0.1" at
// "/api/usercontent" of a fake game server, on the tokens of a fake auth server.
// "upload_avatar" refuses a token that server did not issue (or revoked) with
// {"code": "bad_token"}, and `data` that is not Base64 of a zlib stream of width × height × 4
// bytes with {"code": "bad_data"}; it keeps the pixels, serves them as a PNG file at
// AVATAR_URL ("/api/usercontent/avatars/") followed by the reference and answers {"reference":
// "avatars/u<n>.png"}, n counting the uploads from 1. Tests script answers, refusals and stalls
// (ScriptedService). Replies run on the server's threads.

#include <string>
#include <vector>

#include "data/Value.h"
#include "support/FakeAuthServer.h"
#include "support/FakeGameServer.h"
#include "support/ScriptedService.h"

namespace testing_support {

class FakeUsercontentServer : public ScriptedService {
public:
    static constexpr const char* Path = "/api/usercontent";
    static constexpr const char* Api = "Usercontent:0.0.1";

    struct Upload {
        std::string uid;
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;
    };

    FakeUsercontentServer(FakeGameServer& game, FakeAuthServer& auth);
    ~FakeUsercontentServer();
    FakeUsercontentServer(const FakeUsercontentServer&) = delete;
    FakeUsercontentServer& operator=(const FakeUsercontentServer&) = delete;

    std::string url() const { return game_.url(Path); }
    // AVATAR_URL of this server: where the references are fetched from.
    std::string avatarUrl() const { return game_.url(Path) + "/avatars/"; }
    std::vector<Upload> uploads() const;

private:
    LoopbackHttpServer::Response reply(const FakeGameServer::Batch& batch);
    kestrel::Value serve(const std::string& method, const kestrel::Record& args,
                         std::optional<kestrel::Value>& refusal);

    FakeGameServer& game_;
    FakeAuthServer& auth_;
    std::vector<Upload> uploads_;
};

}  // namespace testing_support
