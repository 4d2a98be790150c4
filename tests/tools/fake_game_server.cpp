// The fake game server as a process, for tests run by a browser: serves on 127.0.0.1, prints
// "port <n>" once it listens, and answers until it is stopped by a signal. "/api/auth" and
// "/api/save" are the fake auth and save services (device accounts made by their first key
// login, a hash chain per account); "/api/echo" echoes each call of a batch ({"method", "args"}
// under the batch's session id); "/api/debug" is the debug service (below); "/api/moved" redirects
// to "/api/echo" (307) and "/api/huge" answers one byte past 16 MiB. Answers allow any origin, so a
// page of another origin reads them (a text/plain batch needs no preflight). For the fake portal
// pages: one account is linked to the network friend "11" of Facebook, VK, OK, MY and Y8, so that
// "resolve_<network>_users" finds it, and "fetch_public" gives its public data (the nickname
// "text:Ann"); the page player's account logs in by the pages' Yandex Games
// and GamePush signatures ("pagesignature", "pikabu:tag-1:pageauth"), and the VK page's player
// ("777001" of the application "5123456", the page's auth key "pagekey") to an account
// linked to that identity;
// "/api/iap" is a purchase service whose lookups find nothing on their first try and, from the
// second on, an unconsumed "gems_1" ("purchase-<order id>" for one order, "purchase-list" for
// the account's list), so that a purchase is seen to poll; consumes answer {"ok": true}. Its
// GameDistribution purchases are held instead: from the first listing on an unconsumed
// "gd-purchase-1" of "gems_1", consumed by "gd_consume_purchase" (any other id is refused
// "unknown_purchase"); "gp_get_purchases" verifies every store purchase whose token does not
// begin with "unverified". "/api/matchmaking" is the fake match-making service (no
// distributions, no opponents: every search answers null), "/api/replayhost" the fake replay
// host, which stores every uploaded replay, and "/api/daily" the fake daily challenge service
// (submits kept, leaderboards by score, replays of the submits).
// "/api/usercontent" is the fake user-content service (avatar uploads kept and served as PNG
// files under "/api/usercontent/avatars/", references answered).
// --replay FILE: the match-making service serves that replay. --clock-offset SECONDS: "get_time"
// answers the system clock plus the offset (a server ahead of or behind the device); without
// it the server's clock stands still at a fixed moment.
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "data/Base64.h"
#include "data/JsonText.h"
#include "data/Zlib.h"
#include "support/FakeDailyServer.h"
#include "support/FakeGameServer.h"
#include "support/FakeMatchMakingServer.h"
#include "support/FakeReplayHostServer.h"
#include "support/FakeSaveServer.h"
#include "support/FakeUsercontentServer.h"

using testing_support::FakeDailyServer;
using testing_support::FakeGameServer;
using testing_support::FakeMatchMakingServer;
using testing_support::FakeReplayHostServer;
using testing_support::FakeSaveServer;
using testing_support::LoopbackHttpServer;

namespace {

using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

Value purchaseRecord(const std::string& id) {
    return Record{{"purchase_id", id}, {"product_id", "gems_1"}, {"consumed", false}};
}

// What the purchase service holds: the tries so far counted per order and list, and the
// GameDistribution purchase's consumption.
struct PurchaseState {
    std::map<std::string, int> tries;
    bool gdConsumed = false;
};

// The Google Play purchases of a gp_get_purchases call that the service verifies.
Value verifiedRecords(const Value* args) {
    ValueArray records;
    const Value* list = args && args->isRecord() ? args->asRecord()->find("purchases") : nullptr;
    if (list && list->isArray())
        for (const Value& entry : *list->asArray()) {
            const Value* token = entry.isRecord() ? entry.asRecord()->find("gp_token") : nullptr;
            const Value* product = entry.isRecord() ? entry.asRecord()->find("product") : nullptr;
            if (token && token->isString() && product && product->isString() &&
                token->asString().rfind("unverified", 0) != 0)
                records.emplace_back(Record{{"purchase_id", *token}, {"product_id", *product}});
        }
    return Record{{"purchases", Value(std::move(records))}};
}

// The purchase service's answer to one call.
LoopbackHttpServer::Response purchaseService(const FakeGameServer::Batch& batch,
                                             PurchaseState& state) {
    std::map<std::string, int>& tries = state.tries;
    ValueArray entries;
    for (const Record& request : batch.requests) {
        const Value* id = request.find("id");
        const Value* method = request.find("method");
        const Value* args = request.find("args");
        const std::string name = method && method->isString() ? method->asString() : "";
        const Value callId = id ? *id : Value();
        const Value* order =
            args && args->isRecord() ? args->asRecord()->find("order_id") : nullptr;
        const Value* purchaseId =
            args && args->isRecord() ? args->asRecord()->find("purchase_id") : nullptr;
        if (name == "gd_get_purchases") {
            entries.push_back(FakeGameServer::Result(
                callId, Record{{"purchases", ValueArray{Record{{"purchase_id", "gd-purchase-1"},
                                                               {"product_id", "gems_1"},
                                                               {"consumed", state.gdConsumed}}}}}));
        } else if (name == "gd_consume_purchase") {
            const bool known =
                purchaseId && purchaseId->isString() && purchaseId->asString() == "gd-purchase-1";
            state.gdConsumed = state.gdConsumed || known;
            entries.push_back(
                known ? FakeGameServer::Result(callId, Record{{"ok", true}})
                      : FakeGameServer::Refusal(callId, Record{{"code", "unknown_purchase"}}));
        } else if (name == "gp_get_purchases") {
            entries.push_back(FakeGameServer::Result(callId, verifiedRecords(args)));
        } else if (endsWith(name, "_get_purchase") && order && order->isString()) {
            const bool found = ++tries["order " + order->asString()] > 1;
            entries.push_back(FakeGameServer::Result(
                callId, Record{{"purchase", found ? purchaseRecord("purchase-" + order->asString())
                                                  : Value(nullptr)}}));
        } else if (endsWith(name, "_get_purchases")) {
            const bool found = ++tries["list " + name] > 1;
            entries.push_back(FakeGameServer::Result(
                callId, Record{{"purchases", found ? ValueArray{purchaseRecord("purchase-list")}
                                                   : ValueArray{}}}));
        } else if (endsWith(name, "_consume_purchase")) {
            entries.push_back(FakeGameServer::Result(callId, Record{{"ok", true}}));
        } else {
            entries.push_back(FakeGameServer::Refusal(callId, Record{{"code", "unknown_method"}}));
        }
    }
    return FakeGameServer::Answer(batch, std::move(entries));
}

// The debug service "Debug:0.0.1": every call is kept in arrival order, and a GET of
// "/api/debug/calls" lists them as [{"method", "args"}]. "log" answers the address of the
// stored log ("<base>/logs/<n>", n counting from 1), "error" and "feedback" answer true, any
// other method or service is refused with "unknown_method".
class DebugService {
public:
    void install(FakeGameServer& server) {
        server.service("/api/debug", [this, &server](const FakeGameServer::Batch& batch) {
            return answer(batch, server.base());
        });
        server.http.handle("/api/debug/calls", [this](const LoopbackHttpServer::Request&) {
            std::lock_guard<std::mutex> guard(lock_);
            LoopbackHttpServer::Response response = FakeGameServer::Json(Value(calls_));
            response.headers.emplace_back("Access-Control-Allow-Origin", "*");
            return response;
        });
    }

private:
    LoopbackHttpServer::Response answer(const FakeGameServer::Batch& batch,
                                        const std::string& base) {
        std::lock_guard<std::mutex> guard(lock_);
        ValueArray entries;
        for (const Record& request : batch.requests) {
            const Value* id = request.find("id");
            const Value* method = request.find("method");
            const Value* args = request.find("args");
            const std::string name = batch.api == "Debug:0.0.1" && method && method->isString()
                                         ? method->asString()
                                         : "";
            const Value callId = id ? *id : Value();
            calls_.push_back(
                Record{{"method", method ? *method : Value()}, {"args", args ? *args : Value()}});
            if (name == "log")
                entries.push_back(
                    FakeGameServer::Result(callId, base + "/logs/" + std::to_string(++logs_)));
            else if (name == "error" || name == "feedback")
                entries.push_back(FakeGameServer::Result(callId, true));
            else
                entries.push_back(
                    FakeGameServer::Refusal(callId, Record{{"code", "unknown_method"}}));
        }
        return FakeGameServer::Answer(batch, std::move(entries));
    }

    std::mutex lock_;
    ValueArray calls_;
    int logs_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    std::string replay;
    std::optional<double> clockOffset;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--replay" && i + 1 < argc) {
            std::ifstream in(argv[++i], std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            replay = text.str();
            while (!replay.empty() && std::isspace(static_cast<unsigned char>(replay.back())))
                replay.pop_back();
            if (!in || replay.empty()) {
                std::fprintf(stderr, "gemvale_fake_game_server: no replay in %s\n", argv[i]);
                return 2;
            }
        } else if (arg == "--clock-offset" && i + 1 < argc) {
            const std::string text = argv[++i];
            char* end = nullptr;
            const double seconds = std::strtod(text.c_str(), &end);
            if (text.empty() || *end != '\0' || !std::isfinite(seconds) ||
                std::fabs(seconds) > 1e9) {
                std::fprintf(stderr,
                             "gemvale_fake_game_server: --clock-offset takes seconds, not %s\n",
                             text.c_str());
                return 2;
            }
            clockOffset = std::trunc(seconds);
        } else {
            std::fprintf(
                stderr,
                "usage: gemvale_fake_game_server [--replay FILE] [--clock-offset SECONDS]\n");
            return 2;
        }
    }
    FakeSaveServer services;
    FakeGameServer& server = services.auth.game;
    server.allowAnyOrigin();
    server.service("/api/echo");
    DebugService debug;
    debug.install(server);
    FakeMatchMakingServer matchMaking(server);
    if (!replay.empty())
        matchMaking.serveReplay(replay);
    FakeReplayHostServer replays(server);
    FakeDailyServer daily(server, services.auth);
    testing_support::FakeUsercontentServer usercontent(server, services.auth);
    services.auth.addAccount("portal-friend", "portal-friend-key",
                             ValueArray{Record{{"type", "facebook"}, {"fb_uid", "11"}},
                                        Record{{"type", "vk"}, {"vk_uid", "11"}},
                                        Record{{"type", "ok"}, {"ok_uid", "11"}},
                                        Record{{"type", "my"}, {"my_uid", "11"}},
                                        Record{{"type", "y8"}, {"y8_uid", "11"}}});
    services.putPublicData(
        "portal-friend",
        kestrel::Base64::encode(kestrel::Zlib::compress(kestrel::ByteArray::fromString(
            kestrel::JsonText::compact(Record{{"nickname", "text:Ann"}})))));
    if (clockOffset)
        services.auth.followSystemClock(*clockOffset);
    services.auth.addAccount("portal-player", "portal-player-key");
    services.auth.addIdentity("login_yandex", "pagesignature", "portal-player");
    services.auth.addIdentity("login_gamepush", "pikabu:tag-1:pageauth", "portal-player");
    services.auth.addAccount(
        "portal-vk-player", "portal-vk-player-key",
        ValueArray{Record{{"type", "vk"}, {"vk_uid", "777001"}, {"vk_appid", "5123456"}}});
    services.auth.addIdentity("login_vk", "5123456$777001$pagekey", "portal-vk-player");
    std::mutex purchaseLock;
    PurchaseState purchases;
    server.service("/api/iap", [&](const FakeGameServer::Batch& batch) {
        std::lock_guard<std::mutex> lock(purchaseLock);
        return purchaseService(batch, purchases);
    });
    // A redirect, which the client must not follow, and an answer past its 16 MiB limit.
    const std::vector<std::pair<std::string, std::string>> anyOrigin = {
        {"Access-Control-Allow-Origin", "*"}};
    auto moved = anyOrigin;
    moved.emplace_back("Location", "/api/echo");
    server.http.serve("/api/moved", LoopbackHttpServer::Response{307, "", moved});
    server.http.serve("/api/huge", LoopbackHttpServer::Response{
                                       200, std::string((size_t{16} << 20) + 1, ' '), anyOrigin});
    std::printf("port %d\n", server.http.port());
    std::fflush(stdout);
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}
