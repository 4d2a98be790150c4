/*
 * Holds the process-wide Y8 application settings and compares a Y8 profile with an account's
 * linked identity. Initialize checks the page's settings before installing them.
 */
#include "match3/service/y8/Y8Profile.h"

#include "error/Error.h"
#include "match3/service/user/UserProviderY8.h"

namespace match3 {

namespace {
std::unique_ptr<Y8AppInfo>& Installed() {
    static std::unique_ptr<Y8AppInfo> info;
    return info;
}
}  // namespace

const Y8AppInfo* Y8AppInfo::Instance() {
    return Installed().get();
}

void Y8AppInfo::SetInstance(std::unique_ptr<Y8AppInfo> info) {
    Installed() = std::move(info);
}

void Y8AppInfo::Initialize(const kestrel::Value& settings) {
    // Settings that are no record are treated like a missing id. The throw comes before
    // SetInstance, so a bad parameter leaves earlier settings in place.
    const kestrel::Value* id = settings.isRecord() ? settings.asRecord()->find("app-id") : nullptr;
    if (!id || !id->isString())
        throw kestrel::Error("page parameter y8_app: no text \"app-id\"");
    SetInstance(std::make_unique<Y8AppInfo>(id->asString()));
}

bool Y8Profile::matchesUserInfo(const UserInfo& info) const {
    // The link is looked up by application id first, so an account linked under another
    // application does not match.
    const UserProviderY8* provider = info.getY8Provider(app_id);
    return provider && provider->is_compatible(app_id, user_id);
}

kestrel::Record Y8Profile::describe() const {
    return kestrel::Record{
        {"app_id", app_id}, {"user_id", user_id}, {"name", name}, {"photo_url", photo_url}};
}

}  // namespace match3
