#pragma once
// The host's HTTP client, as the request layer sees it. A transfer's events come from the
// client's pump, which runs on a platform timer between frames, never from inside start().
// A transfer that completes has a response: its status and its body, whatever the status
// (the request layer decides what a status means). A transfer that fails had no usable
// response: no connection, a timeout, a refused address, a broken body.
//
// Every transfer is limited to the settings' timeouts, to the settings' answer size for its
// kind, and to the http and https protocols, redirects included; a transfer that starts on
// https follows redirects to https only.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kestrel::platform {

struct HttpSettings {
    // Time allowed to establish the connection, and for the whole transfer, in milliseconds.
    int64_t connectTimeoutMs = 15000;
    int64_t transferTimeoutMs = 60000;
    // Redirects followed before the transfer fails.
    int32_t maxRedirects = 5;
    // The largest answer body, in bytes, of each kind of request: the server's and the
    // services' answers, and content files (bundles, pictures, sounds, texts tables).
    int64_t maxApiAnswerBytes = int64_t{16} << 20;
    int64_t maxContentBytes = int64_t{256} << 20;
};

// What a request fetches, which chooses its answer size limit.
enum class HttpAnswerKind { Api, Content };

struct HttpRequestData {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::vector<uint8_t> body;
    HttpAnswerKind answer = HttpAnswerKind::Api;
    // False: a redirect is reported as the response it is (its status and body), never
    // followed, so a request body is never resent to another address.
    bool followRedirects = true;
};

class IHttpEvents {
public:
    virtual ~IHttpEvents() = default;
    // Bytes of the body received so far, and the total the server announced (0: unknown).
    virtual void onHttpProgress(int64_t loaded, int64_t total) = 0;
    virtual void onHttpResponse(int32_t status, std::vector<uint8_t> body) = 0;
    // kind: "timeout", "protocol" (a scheme other than http or https, also by redirect, or a
    // redirect from https to http), "too_large" (an answer past its kind's limit; the text
    // names the address and the limit) or "network" (everything else); text: what the
    // client said.
    virtual void onHttpFailure(const std::string& kind, const std::string& text) = 0;
};

// A running transfer; destroying it stops the transfer and its events.
class IHttpTransfer {
public:
    virtual ~IHttpTransfer() = default;
};

class IHttpClient {
public:
    virtual ~IHttpClient() = default;
    // Starts a transfer. Raises std::runtime_error when the client cannot make one at all.
    virtual std::unique_ptr<IHttpTransfer> start(const HttpRequestData& request,
                                                 IHttpEvents& events) = 0;
    // Transfers started and not yet reported or destroyed.
    virtual size_t active() const = 0;
};

class Http {
public:
    // The installed client; by default the platform's own.
    static IHttpClient& current();
    // Installs a client (null restores the default); returns the previous one.
    static IHttpClient* install(IHttpClient* client);
    // The settings every transfer started from now on uses.
    static HttpSettings& settings();
};

}  // namespace kestrel::platform
