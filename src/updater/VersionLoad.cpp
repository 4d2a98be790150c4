#include "updater/VersionLoad.h"

#include <cctype>
#include <memory>

#include "config/DeveloperData.h"
#include "error/Error.h"
#include "platform/WallClock.h"

namespace kestrel {
namespace {

bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

// An http address whose host is a loopback address itself (no user part, no name that
// merely begins like one).
bool IsLoopbackHttp(const std::string& url) {
    constexpr std::string_view scheme = "http://";
    if (!StartsWithNoCase(url, scheme))
        return false;
    const size_t end = url.find_first_of("/?#", scheme.size());
    const std::string authority =
        url.substr(scheme.size(), end == std::string::npos ? end : end - scheme.size());
    for (const std::string_view host : {std::string_view("127.0.0.1"), std::string_view("[::1]")}) {
        if (authority.compare(0, host.size(), host) != 0)
            continue;
        const std::string port = authority.substr(host.size());
        if (port.empty())
            return true;
        if (port.size() > 1 && port.size() <= 6 && port[0] == ':' &&
            port.find_first_not_of("0123456789", 1) == std::string::npos)
            return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> VersionLoad::Refusal(const std::string& url) {
    if (DeveloperData::DeveloperBuild || StartsWithNoCase(url, "https://") || IsLoopbackHttp(url))
        return std::nullopt;
    return "version data is read over https only, not at " + url;
}

PromisePtr VersionLoad::Get(const HttpRequest& request, HttpLoadData::Format format) {
    if (auto refusal = Refusal(request.url()))
        return Promise::Reject(Value::error(Error(*refusal)));
    auto listener = std::make_shared<HttpLoadDataPromiseListener>();
    PromisePtr promise = listener->getPromise();
    HttpLoadData::Make(request, listener, format)->load();
    return promise;
}

std::string VersionLoad::TimeStamp() {
    return std::to_string(platform::WallClock::current().epochMs() / 1000);
}

}  // namespace kestrel
