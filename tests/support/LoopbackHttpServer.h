#pragma once
// Test helper: a small HTTP server on 127.0.0.1 and an ephemeral port, run on threads of the
// test process, serving fixed responses by path. Every connection gets one response and is
// closed. Responses can be scripted per path: a number of failures first, a body cut short
// once, a redirect, or a stall that never answers (until the server stops).

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class LoopbackHttpServer {
public:
    struct Response {
        int status = 200;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
    };

    struct Request {
        std::string method;
        std::string path;
        // The header lines as received, names as the client wrote them.
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
    };
    // Answers the requests of one path; runs on a server thread.
    using Handler = std::function<Response(const Request&)>;

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // "http://127.0.0.1:<port>"
    std::string base() const;
    int port() const { return port_; }

    void serve(const std::string& path, Response response);
    void serve(const std::string& path, std::string body) {
        serve(path, Response{200, std::move(body), {}});
    }
    // The next `count` requests of the path answer with `status` and a short error page.
    void failFirst(const std::string& path, int count, int status = 500);
    // The next request of the path announces the whole body and sends only `bytes` of it.
    void cutOnce(const std::string& path, size_t bytes);
    // Requests of the path are answered by the handler, which sees the request's body.
    void handle(const std::string& path, Handler handler);
    // Requests of the path are never answered.
    void stall(const std::string& path);
    // Requests of the path get the body without a Content-Length: it ends when the
    // connection closes.
    void serveUnannounced(const std::string& path, std::string body);

    // Paths requested so far, in arrival order.
    std::vector<std::string> requests() const;
    size_t requestCount(const std::string& path) const;

private:
    void acceptLoop();
    void answer(int fd);

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptThread_;
    mutable std::mutex mutex_;
    std::vector<std::thread> workers_;
    std::map<std::string, Response> routes_;
    std::map<std::string, Handler> handlers_;
    std::map<std::string, std::pair<int, int>> failures_;
    std::map<std::string, size_t> cuts_;
    std::map<std::string, bool> stalls_;
    std::map<std::string, bool> unannounced_;
    std::vector<std::string> requests_;
};

}  // namespace testing_support
