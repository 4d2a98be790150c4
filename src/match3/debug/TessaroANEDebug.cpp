/*
 * Keeps one process-wide bridge in a function-local static and passes account changes on to the
 * native debug context it holds; the instance is null before Initialize and after ResetForTesting.
 */
#include "match3/debug/TessaroANEDebug.h"

#include "ane/IDebug.h"
#include "error/Error.h"
#include "log/Logger.h"

namespace match3 {

using kestrel::Log;

std::unique_ptr<TessaroANEDebug>& TessaroANEDebug::Slot() {
    static std::unique_ptr<TessaroANEDebug> instance;
    return instance;
}

void TessaroANEDebug::Initialize(std::shared_ptr<kestrel::IDebug> context,
                                 const std::string& testDeviceHash) {
    if (!context)
        throw kestrel::Error("the native debug bridge needs the extension's debug context");
    // The instance is in place before the context starts, so a callback that runs during
    // initialize already finds it.
    Slot().reset(new TessaroANEDebug(context));
    context->initialize(
        [](const std::string& message) {
            // The native text goes in as data, so no "$(...)" in it is read as a placeholder.
            Log.trace("debug", "Debug ANE: $(message)", kestrel::Record{{"message", message}});
        },
        false, testDeviceHash, [] { Log.info("debug", "Debug ANE initialized"); });
}

TessaroANEDebug* TessaroANEDebug::Instance() {
    return Slot().get();
}

void TessaroANEDebug::ResetForTesting() {
    Slot().reset();
}

void TessaroANEDebug::updateUserInfo(const std::string& uid) {
    context_->updateUserInfo(uid, "", "");
}

}  // namespace match3
