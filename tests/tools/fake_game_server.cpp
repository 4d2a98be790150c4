// The fake game server as a process, for tests run by a browser: serves on 127.0.0.1, prints
// "port <n>" once it listens, and answers until it is stopped by a signal. "/api/auth" and
// "/api/save" are the fake auth and save services (device accounts made by their first key
// login, a hash chain per account); "/api/debug" and "/api/echo" echo each call of a batch
// ({"method", "args"} under the batch's session id); "/api/moved" redirects to "/api/echo" (307)
// and "/api/huge" answers one byte past 16 MiB. Answers allow any origin, so a page of another
// origin reads them (a text/plain batch needs no preflight).
#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>
#include <vector>

#include "support/FakeGameServer.h"
#include "support/FakeSaveServer.h"

using testing_support::FakeGameServer;
using testing_support::FakeSaveServer;
using testing_support::LoopbackHttpServer;

int main() {
    FakeSaveServer services;
    FakeGameServer& server = services.auth.game;
    server.allowAnyOrigin();
    for (const char* path : {"/api/debug", "/api/echo"})
        server.service(path);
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
