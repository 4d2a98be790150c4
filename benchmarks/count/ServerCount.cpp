// The server client's costs in one process, for counting instructions under callgrind:
//   gemvale_server_count batch N    N batches of 10 calls, each answered with a 1 KiB result,
//                                   written, answered and dispatched without a transport
//   gemvale_server_count login N    N logins by token through the auth service client: the
//                                   token added, the batch written, the answer (a user with
//                                   one linked identity) read into a LoginResult
//   gemvale_server_count pbkdf2 N   N coupon derivations (300 iterations, 32 bytes)
//   gemvale_server_count attempt N  N daily attempt ids of a record with a 4 KiB replay text
// Each prints what it did; measure.sh subtracts the same program doing none.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "crypto/PBKDF2.h"
#include "crypto/SHA1.h"
#include "data/Base64.h"
#include "match3/service/auth/AuthService.h"
#include "match3/service/auth/AuthToken.h"
#include "match3/service/daily/DailyService.h"
#include "match3/service/user/LoginResult.h"
#include "platform/Http.h"
#include "promise/Promise.h"
#include "server/ClientAPI.h"
#include "server/ClientAPIBatch.h"

using namespace kestrel;

namespace {

constexpr int kCalls = 10;
constexpr std::string_view kSessionKey = R"({"session_id":")";

// Answers each request at once when told, with the prepared responses under the request's
// session id (copied into the prepared answer).
class AnsweringClient : public platform::IHttpClient {
public:
    explicit AnsweringClient(const std::string& responses) {
        answer_ =
            std::string(kSessionKey) + std::string(40, '0') + R"(","responses":)" + responses + "}";
    }
    std::unique_ptr<platform::IHttpTransfer> start(const platform::HttpRequestData& request,
                                                   platform::IHttpEvents& events) override {
        pending_ = &events;
        std::memcpy(answer_.data() + kSessionKey.size(), request.body.data() + kSessionKey.size(),
                    40);
        return std::make_unique<platform::IHttpTransfer>();
    }
    size_t active() const override { return pending_ ? 1 : 0; }
    void answer() {
        platform::IHttpEvents* events = pending_;
        pending_ = nullptr;
        events->onHttpResponse(200, std::vector<uint8_t>(answer_.begin(), answer_.end()));
    }

private:
    std::string answer_;
    platform::IHttpEvents* pending_ = nullptr;
};

// Sends what is queued, answers it and dispatches the answer; false when nothing was sent.
bool exchange(AnsweringClient& client, const char* what) {
    Promise::ProcessAll();
    if (!client.active()) {
        std::fprintf(stderr, "gemvale_server_count: the %s was not sent\n", what);
        return false;
    }
    client.answer();
    Promise::ProcessAll();
    return true;
}

// 10 results of 1 KiB.
std::string tenResults() {
    std::string responses = "[";
    for (int i = 1; i <= kCalls; ++i)
        responses += (i > 1 ? "," : "") + std::string(R"({"id":")") + std::to_string(i) +
                     R"(","result":")" + std::string(1024, 'r') + R"("})";
    return responses + "]";
}

int batches(int count) {
    AnsweringClient client(tenResults());
    platform::Http::install(&client);
    const ClientAPI service("https://127.0.0.1/api/save", "Save:0.0.1");
    int resolved = 0;
    for (int n = 0; n < count; ++n) {
        auto batch = service.startBatch();
        for (int i = 0; i < kCalls; ++i)
            batch->call("read", Record{{"slot", i}})->then([&resolved](const Value& v) {
                resolved += v.isString() && v.asString().size() == 1024 ? 1 : 0;
                return Value();
            });
        batch->submit();
        if (!exchange(client, "batch"))
            return 1;
    }
    platform::Http::install(nullptr);
    std::printf("batches %d calls %d resolved %d\n", count, count * kCalls, resolved);
    return resolved == count * kCalls ? 0 : 1;
}

// A token text of the account "u1" as the server writes them.
std::string tokenText() {
    std::string first =
        Base64::encode(ByteArray::fromString(R"({"uid":"0098ba824b5c16427bd7a1122a5a442a25ec644d",)"
                                             R"("expires_at":1800003600})"));
    while (!first.empty() && first.back() == '=')
        first.pop_back();
    return first + ".c2lnbmF0dXJlLW9mLXRoZS1zZXJ2ZXI";
}

int logins(int count) {
    const std::string token = tokenText();
    AnsweringClient client(
        R"([{"id":"1","result":{"user":{"uid":"0098ba824b5c16427bd7a1122a5a442a25ec644d",)"
        R"("providers":[{"type":"vk","vk_appid":"51234567","vk_uid":"987654321"}]},)"
        R"("token":")" +
        token + R"(","pkey":")" + std::string(64, 'a') + R"("}}])");
    platform::Http::install(&client);
    match3::AuthService service(
        match3::AuthService::Settings::Fixed("https://127.0.0.1/api/auth", {}));
    int results = 0;
    for (int n = 0; n < count; ++n) {
        service.loginWithToken(token)->then([&results](const Value& v) {
            const auto login = v.objectAs<match3::LoginResult>();
            results += login && login->token && login->info.hasProviders() ? 1 : 0;
            return Value();
        });
        if (!exchange(client, "login"))
            return 1;
    }
    platform::Http::install(nullptr);
    std::printf("logins %d results %d\n", count, results);
    return results == count ? 0 : 1;
}

int derivations(int count) {
    const uint64_t before = SHA1::CompressionCount();
    std::string key;
    for (int n = 0; n < count; ++n)
        key = PBKDF2(u"GEM-2026", u"gemvale", 300, 32).deriveKey();
    const uint64_t compressions = SHA1::CompressionCount() - before;
    std::printf("derivations %d compressions %llu per derivation %llu key %s\n", count,
                static_cast<unsigned long long>(compressions),
                static_cast<unsigned long long>(count ? compressions / uint64_t(count) : 0),
                key.c_str());
    return 0;
}

int attempts(int count) {
    // A replay's Base64 text: 4,096 characters of the alphabet.
    std::string replay;
    for (int i = 0; i < 4096; ++i)
        replay += "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"[(i * 7) % 64];
    std::string id;
    for (int n = 0; n < count; ++n)
        id = match3::DailyService::AttemptId("daily-2027-01-03", replay,
                                             "0123456789abcdef0123456789abcdef01234567",
                                             123456 + n, "fixture suffix 18!");
    std::printf("attempts %d replay %zu last %s\n", count, replay.size(), id.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc == 3 ? argv[1] : "";
    if (mode != "batch" && mode != "login" && mode != "pbkdf2" && mode != "attempt") {
        std::fprintf(stderr, "usage: gemvale_server_count batch|login|pbkdf2|attempt COUNT\n");
        return 2;
    }
    const int count = std::atoi(argv[2]);
    if (mode == "batch")
        return batches(count);
    if (mode == "attempt")
        return attempts(count);
    return mode == "login" ? logins(count) : derivations(count);
}
