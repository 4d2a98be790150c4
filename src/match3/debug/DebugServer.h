#pragma once
// The client of the game server's debug service "Debug:0.0.1" (path "/api/debug", the
// environment's DEBUG_URL): log uploads, the crash handler's error reports and player
// feedback. Each operation sends one call in a batch of its own, opened when the asynchronous
// queue is next drained, and returns the call's promise; nothing here retries or times out.
// Until the address is set every call rejects naming it.
//
// Every call carries `log`: the log's collected text at the moment of the call, compressed
// with zlib and encoded as Base64 (empty text compressed when the log collects nothing).
//
// The `info` and `analytics` texts of a feedback are one "key: value" line per key, keys
// sorted by UTF-16 code units, joined by "\n": texts as they are, numbers in their shortest
// decimal text, booleans as true or false, null as null, lists and objects as compact JSON.

#include <optional>
#include <string>
#include <vector>

#include "data/Value.h"
#include "promise/Promise.h"

namespace kestrel {
class ApplicationContext;
class EnvironmentConfig;
}  // namespace kestrel

namespace match3 {

class DebugServer {
public:
    static constexpr const char* Api = "Debug:0.0.1";

    static DebugServer& Instance();

    // The service address (DEBUG_URL).
    void configure(std::string url) { url_ = std::move(url); }
    static void Configure(const kestrel::EnvironmentConfig& environment);
    const std::string& url() const { return url_; }

    // "log"; the call's result is the link to the stored log.
    kestrel::PromisePtr sendLog();
    // "error" with the messages joined by "\n\n" (none: the empty text).
    kestrel::PromisePtr sendErrors(const std::optional<std::vector<std::string>>& errors);
    // "feedback" with the sender's uid, the player's texts, the info of the device, host and
    // build (the context gives the GPU's driver description), the analytics user properties
    // and, when the scripts set a number under "pp", that number.
    kestrel::PromisePtr sendFeedback(const std::string& uid, const std::string& message,
                                     const std::string& email,
                                     kestrel::ApplicationContext& context);

    // The feedback's info entries, gathered in order (a later entry replaces an earlier one):
    // the host session's, theme, the page's extra information in a page or else os and gpu,
    // the scripts' extra entries, build.
    kestrel::Record info(kestrel::ApplicationContext& context) const;
    static std::string TextForm(const kestrel::Record& record);
    // The `log` field's text.
    static std::string CollectedLog();

private:
    kestrel::PromisePtr call(const std::string& method, kestrel::Record args);

    std::string url_;
};

}  // namespace match3
