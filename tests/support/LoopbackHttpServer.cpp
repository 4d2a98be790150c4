/*
 * Answers HTTP requests on a loopback port, so that a test can script what a client meets: plain
 * bodies, handlers, failures, cut bodies, stalls. One thread accepts connections and gives each
 * its own worker, which reads one request, picks the reply from tables keyed by path, sends it and
 * closes. The test's thread fills those tables while workers read them, so both sides hold the
 * same mutex. A shared stop flag, polled in the waiting loops, lets the destructor end and join
 * the threads.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace testing_support {

namespace {

void SendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        // A send may take only part of the data, hence the loop; MSG_NOSIGNAL turns a client that
        // has gone away into an error return instead of a SIGPIPE that would end the test process.
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += static_cast<size_t>(n);
    }
}

std::string Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        // Any other code, such as a 500 set through failFirst(), gets this filler phrase.
        default:
            return "Status";
    }
}

// Reads from the socket onto `text` until `enough` holds or the server stops; false when the
// peer closed the connection first.
template <class Enough>
bool ReadUntil(int fd, std::string& text, const std::atomic<bool>& stopping, Enough enough) {
    char buf[4096];
    while (!enough() && !stopping) {
        pollfd p{fd, POLLIN, 0};
        // The wait is cut into 20 ms slices so that a silent client can't keep the thread from
        // seeing the stop flag.
        if (::poll(&p, 1, 20) <= 0)
            continue;
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            return false;
        text.append(buf, static_cast<size_t>(n));
    }
    // Also reached when the server stops before enough has arrived, so true alone doesn't prove
    // the text is complete.
    return true;
}

std::string Lower(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The header lines after the request line, as name and value without the blanks around it.
std::vector<std::pair<std::string, std::string>> ParseHeaders(const std::string& head) {
    std::vector<std::pair<std::string, std::string>> out;
    size_t line = head.find("\r\n");
    while (line != std::string::npos) {
        // `line` is where the previous line ends. For "GET / HTTP/1.1\r\nHost: a" it is 14, so the
        // text starts at 16; no further break is found, the rest "Host: a" is taken and the loop
        // ends after it.
        const size_t start = line + 2;
        line = head.find("\r\n", start);
        const std::string text =
            head.substr(start, line == std::string::npos ? line : line - start);
        const size_t colon = text.find(':');
        if (colon == std::string::npos)
            continue;
        const size_t value = text.find_first_not_of(' ', colon + 1);
        out.emplace_back(text.substr(0, colon),
                         value == std::string::npos ? "" : text.substr(value));
    }
    return out;
}

// The announced body length, at most 64 MiB (a test server reads no more).
size_t ContentLength(const std::vector<std::pair<std::string, std::string>>& headers) {
    // Names are compared in lower case because HTTP header names ignore case. Without the header,
    // or when its value isn't a number, the length is 0 and no body is awaited.
    for (const auto& [name, value] : headers)
        if (Lower(name) == "content-length")
            return std::min<size_t>(std::strtoull(value.c_str(), nullptr, 10), size_t{64} << 20);
    return 0;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listenFd_ < 0)
        throw std::runtime_error("loopback server: no socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, read back below with getsockname(), so servers
    // running side by side don't collide.
    addr.sin_port = 0;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 64) != 0)
        throw std::runtime_error("loopback server: cannot listen");
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last: the socket already listens and the port is known.
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    stopping_ = true;
    // Joined before the workers are collected, so that no new one can be added afterwards.
    acceptThread_.join();
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The workers are taken out under the lock but joined without it, since a worker needs the
        // same mutex in answer() to finish.
        workers.swap(workers_);
    }
    for (auto& w : workers)
        w.join();
    ::close(listenFd_);
}

std::string LoopbackHttpServer::base() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void LoopbackHttpServer::serve(const std::string& path, Response response) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[path] = std::move(response);
}

void LoopbackHttpServer::failFirst(const std::string& path, int count, int status) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Counted down by answer(): with a count of 2 the first two requests are failures and the
    // third gets the normal reply.
    failures_[path] = {count, status};
}

void LoopbackHttpServer::cutOnce(const std::string& path, size_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    cuts_[path] = bytes;
}

void LoopbackHttpServer::stall(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    stalls_[path] = true;
}

std::vector<std::string> LoopbackHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

size_t LoopbackHttpServer::requestCount(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t n = 0;
    for (const auto& r : requests_)
        n += r == path ? 1 : 0;
    return n;
}

void LoopbackHttpServer::acceptLoop() {
    while (!stopping_) {
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0)
            continue;
        const int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0)
            continue;
        std::lock_guard<std::mutex> lock(mutex_);
        // A thread for each connection keeps a stalled path from holding up the others. The
        // descriptor is closed here, whichever way answer() returns.
        workers_.emplace_back([this, fd] {
            answer(fd);
            ::close(fd);
        });
    }
}

void LoopbackHttpServer::serveUnannounced(const std::string& path, std::string body) {
    // serve() takes the mutex itself, so it must return before the lock below is taken.
    serve(path, std::move(body));
    std::lock_guard<std::mutex> lock(mutex_);
    unannounced_[path] = true;
}

void LoopbackHttpServer::handle(const std::string& path, Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    handlers_[path] = std::move(handler);
}

void LoopbackHttpServer::answer(int fd) {
    std::string head;
    if (!ReadUntil(fd, head, stopping_, [&] { return head.find("\r\n\r\n") != std::string::npos; }))
        return;
    const size_t sp1 = head.find(' ');
    const size_t sp2 = head.find(' ', sp1 + 1);
    if (sp1 == std::string::npos || sp2 == std::string::npos)
        return;
    const std::string path = head.substr(sp1 + 1, sp2 - sp1 - 1);
    const size_t headEnd = head.find("\r\n\r\n");
    if (headEnd == std::string::npos)
        return;
    // The bytes after the blank line came in with the head and are the start of the body; the read
    // below adds to them.
    Request request{head.substr(0, sp1), path, ParseHeaders(head.substr(0, headEnd)),
                    head.substr(headEnd + 4)};
    const size_t announcedBody = ContentLength(request.headers);
    if (!ReadUntil(fd, request.body, stopping_,
                   [&] { return request.body.size() >= announcedBody; }))
        return;

    Response response{404, "no such file", {}};
    Handler handler;
    bool stalled = false;
    bool announced = true;
    size_t cut = std::string::npos;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Recorded before the reply is chosen, so failed, stalled and unknown paths count in
        // requests() too.
        requests_.push_back(path);
        if (auto it = routes_.find(path); it != routes_.end())
            response = it->second;
        if (auto it = handlers_.find(path); it != handlers_.end())
            handler = it->second;
        // A pending failure goes before a cut, which stays in place until a request finds no
        // failures left; it is then erased and so used once.
        if (auto it = failures_.find(path); it != failures_.end() && it->second.first > 0) {
            --it->second.first;
            response = Response{it->second.second, "<html>server error</html>", {}};
        } else if (auto c = cuts_.find(path); c != cuts_.end()) {
            cut = c->second;
            cuts_.erase(c);
        }
        stalled = stalls_.count(path) > 0;
        announced = unannounced_.count(path) == 0;
    }
    // Holds the connection open without a byte of reply until the server is destroyed.
    if (stalled) {
        while (!stopping_)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return;
    }
    // Called after the lock is released, so a handler may itself use serve() or requests() without
    // a deadlock.
    if (handler)
        response = handler(request);
    std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " +
                      Reason(response.status) + "\r\nConnection: close\r\n";
    if (announced)
        out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    for (const auto& [name, value] : response.headers)
        out += name + ": " + value + "\r\n";
    out += "\r\n";
    // The announced length is that of the whole body: with 10 bytes and a cut at 4, the client is
    // promised 10, receives 4 and then sees the connection close.
    out += cut == std::string::npos ? response.body : response.body.substr(0, cut);
    SendAll(fd, out);
}

}  // namespace testing_support
