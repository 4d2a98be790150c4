// The fake game server as a process, for tests run by a browser: serves on 127.0.0.1, prints
// "port <n>" once it listens, and answers until it is stopped by a signal. "/api/auth",
// "/api/save", "/api/debug" and "/api/echo" echo each call of a batch ({"method", "args"} under
// the batch's session id); "/api/moved" redirects to "/api/echo" (307) and "/api/huge" answers
// one byte past 16 MiB. Answers allow any origin, so a page of another origin reads them (a
// text/plain batch needs no preflight).
#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>
#include <vector>

#include "support/FakeGameServer.h"

using testing_support::FakeGameServer;
using testing_support::LoopbackHttpServer;

int main() {
    FakeGameServer server;
    for (const char* path : {"/api/auth", "/api/save", "/api/debug", "/api/echo"})
        server.service(path, [](const FakeGameServer::Batch& batch) {
            LoopbackHttpServer::Response response = FakeGameServer::Echo(batch);
            response.headers.emplace_back("Access-Control-Allow-Origin", "*");
            return response;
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
