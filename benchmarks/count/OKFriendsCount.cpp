// The OK extension's friends answer in one process, for counting instructions under callgrind:
//   gemvale_ok_friends_count IDS RUNS [split]
//       RUNS times: the answer {"uids": IDS ids joined by ","} taken from the native context,
//       split into the id list and (without "split") sent in the auth service's resolve call,
//       its batch written and answered without a transport
// It prints what it did; measure.sh subtracts the same program doing no runs.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ane/IOK.h"
#include "match3/service/auth/AuthService.h"
#include "match3/service/ok/OKAppInfo.h"
#include "match3/service/ok/OKTessaroANE.h"
#include "platform/Http.h"
#include "promise/Promise.h"

using namespace kestrel;

namespace {

constexpr std::string_view kSessionKey = R"({"session_id":")";

// Answers each request at once when told, under the request's session id; keeps the size of
// the last request body.
class AnsweringClient : public platform::IHttpClient {
public:
    AnsweringClient() {
        answer_ = std::string(kSessionKey) + std::string(40, '0') +
                  R"(","responses":[{"id":"1","result":{}}]})";
    }
    std::unique_ptr<platform::IHttpTransfer> start(const platform::HttpRequestData& request,
                                                   platform::IHttpEvents& events) override {
        pending_ = &events;
        bodySize = request.body.size();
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
    size_t bodySize = 0;

private:
    std::string answer_;
    platform::IHttpEvents* pending_ = nullptr;
};

// The native context: initialisation and the token never settle; each request's future is
// resolved by the program.
class CountingOK : public IOK {
public:
    void set_logger(std::function<void(const std::string&)>) override {}
    ANEFuturePtr initialize(const std::string&, const std::string&) override {
        return std::make_shared<ANEFuture>();
    }
    ANEFuturePtr login(const std::string&) override { return std::make_shared<ANEFuture>(); }
    ANEFuturePtr get_token() override { return std::make_shared<ANEFuture>(); }
    void logout() override {}
    ANEFuturePtr request(const std::string&, const ANERequestParams&) override {
        last = std::make_shared<ANEFuture>();
        return last;
    }
    ANEFuturePtr last;
};

}  // namespace

int main(int argc, char** argv) {
    const bool splitOnly = argc == 4 && std::string(argv[3]) == "split";
    if (argc != 3 && !splitOnly) {
        std::fprintf(stderr, "usage: gemvale_ok_friends_count IDS RUNS [split]\n");
        return 2;
    }
    const int ids = std::atoi(argv[1]);
    const int runs = std::atoi(argv[2]);
    std::string joined;
    for (int i = 0; i < ids; ++i)
        joined += (i ? "," : "") + std::to_string(570000000000 + i);
    const Value answer = Record{{"uids", joined}};

    match3::OKAppInfo::Initialize(Record{{"app-id", "512000123456"}, {"public-key", "KEY"}});
    CountingOK context;
    match3::OKTessaroANE connection(context);
    AnsweringClient client;
    platform::Http::install(&client);
    match3::AuthService auth(match3::AuthService::Settings::Fixed(
        "https://127.0.0.1/api/auth", {"", "", "512000123456", "", ""}));
    size_t sent = 0;
    int resolved = 0;
    for (int n = 0; n < runs; ++n) {
        connection.query_friends()->then([&](const Value& list) {
            sent += list.asArray()->size();
            if (splitOnly) {
                ++resolved;
                return Value();
            }
            return Value(auth.resolveOKPlayers(*list.asArray())->then([&](const Value&) {
                ++resolved;
                return Value();
            }));
        });
        Promise::ProcessAll();
        context.last->resolve(true, answer);
        Promise::ProcessAll();
        if (splitOnly)
            continue;
        if (!client.active()) {
            std::fprintf(stderr, "gemvale_ok_friends_count: the resolve call was not sent\n");
            return 1;
        }
        client.answer();
        Promise::ProcessAll();
    }
    platform::Http::install(nullptr);
    std::printf("ids %d runs %d sent %zu resolved %d body %zu\n", ids, runs, sent, resolved,
                client.bodySize);
    return resolved == runs ? 0 : 1;
}
