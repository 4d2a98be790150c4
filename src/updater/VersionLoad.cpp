#include "updater/VersionLoad.h"

#include <memory>

#include "config/DeveloperData.h"
#include "error/Error.h"
#include "net/http/SecureAddress.h"
#include "platform/WallClock.h"

namespace kestrel {

std::optional<std::string> VersionLoad::Refusal(const std::string& url) {
    if (DeveloperData::DeveloperBuild || IsSecureOrLoopback(url))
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
