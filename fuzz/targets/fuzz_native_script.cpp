// The scripted native half's record (NativeScriptReader) on any text: reading raises nothing
// but the framework's errors, and a record that reads installs, opens every context it
// names (or fails with the scripted open error) and answers a call of each scripted function.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ane/utils/ExtensionBase.h"
#include "ane/utils/NativeScriptReader.h"
#include "error/Error.h"
#include "platform/headless/HeadlessHost.h"
#include "support/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = kestrel::fuzz::textOf(data, size);
    kestrel::platform::ScriptedNativeExtension::Script script;
    if (!kestrel::fuzz::readsCleanly([&] { script = kestrel::NativeScriptReader::Read(input); }))
        return 0;
    kestrel::platform::HeadlessHost host;
    kestrel::platform::ScriptedNativeExtension native(script);
    for (const auto& [type, context] : script.contexts) {
        std::shared_ptr<kestrel::platform::INativeContext> opened;
        try {
            opened = native.open(kestrel::ExtensionBase::ExtensionID, type);
        } catch (const kestrel::Error& e) {
            if (context.openError.empty() || context.openError != e.what())
                kestrel::fuzz::fault("a context failed to open without its scripted error",
                                     e.what());
            continue;
        }
        if (!context.openError.empty())
            kestrel::fuzz::fault("a context with an open error opened", type);
        opened->setStatusListener([](const std::string&, const std::string&) {});
        for (const auto& function : context.answers)
            if (!function.second.empty())
                kestrel::fuzz::mustSucceed("calling a scripted function",
                                           [&] { opened->call(function.first, {}); });
    }
    // Timed statuses and answers (at most 10^12 ms away) fire or stay pending; none raises.
    kestrel::fuzz::mustSucceed("running the scripted timers", [&] { host.tick(100000); });
    return 0;
}
