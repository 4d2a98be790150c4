/*
 * Runs the debug context: calls go out by name through context_, and its statuses come back to
 * onStatus, which either reports readiness or ends the process. The exit used for the latter sits
 * in one static slot shared by all instances, empty unless a test fills it.
 */
#include "ane/debug/DebugExtension.h"

#include <cstdio>
#include <cstdlib>

#include "lifecycle/Application.h"

namespace kestrel {

namespace {

DebugExtension::Exit& DebugExit() {
    static DebugExtension::Exit exit;
    return exit;
}

}  // namespace

// The handler captures this, so the object must stay at its address while context_ can deliver
// statuses.
DebugExtension::DebugExtension()
    : context_(ContextType, [this](const std::string& code, const std::string& level) {
          return onStatus(code, level);
      }) {}

void DebugExtension::initialize(Logger logger, bool developerMode,
                                const std::string& testDeviceHash, std::function<void()> onReady) {
    // Logger and callback are stored before the call, so a status that arrives during it finds
    // both.
    context_.setLogger(std::move(logger));
    initCallback_ = std::move(onReady);
    context_.call("initialize", {developerMode, testDeviceHash});
}

void DebugExtension::crash() {
    context_.call("crash");
}

void DebugExtension::updateUserInfo(const std::string& uid, const std::string& name,
                                    const std::string& email) {
    context_.call("update_user_info", {uid, name, email});
}

std::string DebugExtension::getLog() {
    const platform::NativeValue answer = context_.call("get_log");
    // An answer of another kind reads as an empty log.
    return answer.kind == platform::NativeValue::Kind::Text ? answer.text : std::string();
}

void DebugExtension::nativeLog(const std::string& message) {
    context_.call("native_log", {message});
}

void DebugExtension::SetExitForTesting(Exit exit) {
    DebugExit() = std::move(exit);
}

bool DebugExtension::onStatus(const std::string& code, const std::string&) {
    if (code == "init") {
        context_.log("initialized");
        if (initCallback_)
            initCallback_();
    } else if (code == "exception") {
        // The native side is going down: what the save hooks keep is all that survives.
        Application::Instance().onPreExit();
        // A replaced exit may return; the status then counts as handled.
        if (const Exit& exit = DebugExit()) {
            exit();
        } else {
            // _Exit need not flush the stdio buffers, so they are written out first.
            std::fflush(nullptr);
            // No destructors: this status is handled deep inside a frame.
            std::_Exit(EXIT_FAILURE);
        }
    } else {
        return false;
    }
    return true;
}

}  // namespace kestrel
