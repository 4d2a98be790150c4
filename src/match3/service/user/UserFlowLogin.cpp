// The start-up load, the new device account, the explicit logins, the logout and the host
// rules of the account flows.
#include <exception>

#include "config/DeveloperData.h"
#include "error/Error.h"
#include "match3/service/HostEmbed.h"
#include "match3/service/HostSession.h"
#include "match3/service/HostTarget.h"
#include "match3/service/user/UserFlow.h"

namespace match3 {

namespace {

bool NoServerSave() {
    const std::optional<kestrel::Value> flag =
        kestrel::DeveloperData::Instance().read(UserFlow::NoServerSaveFlag);
    return flag && !(flag->isBool() && !flag->asBool());
}

bool IsOneOf(const HostEmbed* embed, std::initializer_list<const HostEmbed*> embeds) {
    for (const HostEmbed* e : embeds)
        if (embed == e)
            return true;
    return false;
}

}  // namespace

UserFlow::StartupSave UserFlow::StartupSaveOf(const HostTarget* target, const HostEmbed* embed,
                                              bool noServerSave) {
    const double scale = noServerSave ? 0 : 1;
    if (target == &HostTarget::Web) {
        if (IsOneOf(embed, {&HostEmbed::External, &HostEmbed::GameDistribution, &HostEmbed::Poki,
                            &HostEmbed::CrazyGames, &HostEmbed::Yandex, &HostEmbed::GamePush}))
            return {StartupSave::Merge, ExternalAuthTimeout * scale};
        if (IsOneOf(embed, {&HostEmbed::Facebook, &HostEmbed::VK, &HostEmbed::MY, &HostEmbed::Y8,
                            &HostEmbed::OK}))
            return {StartupSave::Remote, 0};
        throw kestrel::Error("embed target not implemented");
    }
    if (target == &HostTarget::AndroidApp || target == &HostTarget::IOSApp ||
        target == &HostTarget::DesktopApp)
        return {StartupSave::Merge, StandaloneAuthTimeout * scale};
    throw kestrel::Error("invalid target");
}

UserFlow::StartupSave UserFlow::startupSave() const {
    const HostSession& host = HostSession::Instance();
    return StartupSaveOf(host.target, host.embedder, NoServerSave());
}

bool UserFlow::IsNewUserAllowed(const HostEmbed* embed) {
    return !IsOneOf(embed, {&HostEmbed::Facebook, &HostEmbed::VK, &HostEmbed::OK, &HostEmbed::MY});
}

bool UserFlow::isNewUserAllowed() const {
    return IsNewUserAllowed(HostSession::Instance().embedder);
}

std::optional<std::string> UserFlow::UserStoreIsolation(const HostTarget* target,
                                                        const HostEmbed* embed) {
    if (target != &HostTarget::Web)
        return std::nullopt;
    if (embed == &HostEmbed::MY)
        return "my";
    if (embed == &HostEmbed::OK)
        return "ok";
    if (embed == &HostEmbed::VK)
        return "vk";
    if (embed == &HostEmbed::Facebook)
        return "fb";
    return std::nullopt;
}

std::optional<std::string> UserFlow::getUserStoreIsolation() const {
    const HostSession& host = HostSession::Instance();
    return UserStoreIsolation(host.target, host.embedder);
}

}  // namespace match3
