/*
 * Supplies the debug reports with session and page data and decides how the game restarts after an
 * error. A page host, when there is one, takes the restart; otherwise the session's target decides
 * whether the application exits through the injected stop function.
 */
#include "match3/debug/host/SessionDebugHost.h"

#include "lifecycle/Application.h"
#include "log/Logger.h"
#include "match3/service/HostEmbed.h"
#include "match3/service/HostSession.h"
#include "match3/service/HostSkin.h"
#include "match3/service/HostTarget.h"
#include "match3/service/jsapi/JSHost.h"
#if defined(GEMVALE_SDL)
#include "platform/sdl/SdlHost.h"
#endif

namespace match3 {

using kestrel::Record;
using kestrel::Value;

SessionDebugHost::SessionDebugHost(StopHost stopHost) : stopHost_(std::move(stopHost)) {}

SessionDebugHost::StopHost SessionDebugHost::DefaultStop() {
    return [] {
#if defined(GEMVALE_SDL)
        if (kestrel::platform::SdlHost* host = kestrel::platform::SdlHost::Running()) {
            host->quit();
            return true;
        }
#endif
        return false;
    };
}

Record SessionDebugHost::sessionInfo() {
    const HostSession& session = HostSession::Instance();
    Record info;
    // An entry the session lacks is left out of the record, not written as null.
    if (session.embedder)
        info.set("embed", session.embedder->id);
    if (session.target)
        info.set("target", session.target->id);
    if (session.referrer)
        info.set("referrer", *session.referrer);
    if (session.skin)
        info.set("skin", session.skin->id);
    return info;
}

std::optional<Value> SessionDebugHost::pageExtraInfo() {
    if (JSHost* page = JSHost::Instance())
        return page->get_extra_info();
    return std::nullopt;
}

void SessionDebugHost::restartAfterError() {
    if (JSHost* page = JSHost::Instance()) {
        page->reloadPageWithError();
        return;
    }
    // Targets are compared by address, so the session must point at these very objects; a null or
    // different target leaves the game running.
    const HostTarget* target = HostSession::Instance().target;
    if (target == &HostTarget::AndroidApp || target == &HostTarget::IOSApp ||
        target == &HostTarget::DesktopApp)
        exitInOrder();
}

void SessionDebugHost::exitInOrder() {
    kestrel::Application::Instance().onPreExit();
    // An empty stop function counts as a refusal and leads to the warning, since calling it would
    // throw.
    if (!stopHost_ || !stopHost_())
        kestrel::Log.warning("crashhandler",
                             "This host cannot stop itself (no orderly exit is built for it); "
                             "the game goes on");
}

}  // namespace match3
