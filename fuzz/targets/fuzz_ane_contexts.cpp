// Status events on every context wrapper built over the scripted native half. The input is a
// run of events separated by "\n", each a code and a level separated by a zero byte; every
// event goes to each context type. Before the run the Android support context waits for file
// and WEBP loads 0 to 3, Facebook for graph requests "0" to "3" and Firebase for a token
// query; after it the zero-delay timers run. Handling never raises; every load and every
// graph request is answered at most once, a token callback at most once per query, and the
// install status stays a text the native half sent (or "unknown").
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ane/IAndroidSupport.h"
#include "ane/IFacebook.h"
#include "ane/IFirebase.h"
#include "ane/IIronsrc.h"
#include "ane/IKochava.h"
#include "ane/IOK.h"
#include "ane/IVK.h"
#include "ane/TessaroANE.h"
#include "ane/debug/DebugExtension.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/headless/ScriptedNativeExtension.h"
#include "support/FuzzCheck.h"

namespace {

using kestrel::platform::NativeValue;
using kestrel::platform::ScriptedNativeExtension;
using Answer = ScriptedNativeExtension::Answer;

// Both the script and the event loop go through this list, so a type added here gets a scripted
// context and receives the events too.
constexpr const char* ContextTypes[] = {"android-support", "facebook", "vk", "ok",      "firebase",
                                        "notification",    "debug",    "ga", "ironsrc", "kochava"};

ScriptedNativeExtension::Script ContextsScript() {
    ScriptedNativeExtension::Script script;
    script.extensionId = "com.tessaro.ane.tessaroane";
    script.unscripted = [](const std::string&, const std::string&) {};
    // Indexing alone creates the entry, so a type that gets no answers below still has its
    // context.
    for (const char* type : ContextTypes)
        script.contexts[type];
    auto& support = script.contexts["android-support"].answers;
    support["load_file"] = {Answer::Of(NativeValue())};
    support["load_webp"] = {Answer::Of(NativeValue())};
    // One success and one failure, so that file loads can meet both outcomes.
    support["get_file_data"] = {Answer::Of(NativeValue::Bytes({1, 2})), Answer::Fail("gone")};
    support["get_webp_bitmap"] = {Answer::Of(NativeValue())};
    auto& facebook = script.contexts["facebook"].answers;
    // The ids the graph requests will wait under. The third is a text and the others are numbers,
    // so the wrapper has to cope with both forms.
    facebook["graph"] = {Answer::Of(NativeValue(0)), Answer::Of(NativeValue(1)),
                         Answer::Of(NativeValue("2")), Answer::Of(NativeValue(3))};
    facebook["lifecycle"] = {Answer::Of(NativeValue())};
    script.contexts["firebase"].answers["query_token"] = {Answer::Of(NativeValue())};
    script.contexts["ironsrc"].answers["lifecycle"] = {Answer::Of(NativeValue())};
    return script;
}

// Empty parts are kept: "a\n\nb" gives "a", "" and "b", and an empty input gives one empty part.
// The event loop passes over them because they hold no zero byte.
std::vector<std::string> SplitEvents(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find('\n', start);
        parts.push_back(
            text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

}  // namespace

// Puts the scripted native half in place, sets up the wrappers with callbacks that count their
// calls or do nothing, sends the events, and reads the counts once the timers have run. The
// process-wide settings it changes are put back at the end, so that one input does not affect the
// next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(kestrel::fuzz::textOf(data, size));
    kestrel::platform::HeadlessHost host;
    ScriptedNativeExtension native(ContextsScript());
    // Installed before the wrappers are fetched, since they are built over it; the earlier one is
    // kept for the end.
    kestrel::platform::NativeExtension* previous =
        kestrel::platform::NativeExtension::install(&native);
    // One count per request: 0 to 3 for file loads, 4 to 7 for WEBP loads, 8 to 11 for graph
    // requests. A load's success and failure callbacks raise the same count, so load 2 answered
    // through both leaves answers[2] at 2, which is a fault.
    std::vector<int> answers(12, 0);
    // The levels of the "update_status" events so far.
    std::vector<std::string> updateLevels;
    // With an empty hook, a debug event cannot end the fuzzing process through it.
    kestrel::DebugExtension::SetExitForTesting([] {});
    {
        kestrel::TessaroANE& ane = kestrel::TessaroANE::Instance();
        auto quiet = [](const std::string&) {};
        auto support = ane.getAndroidSupport();
        support->initialize(quiet, [] {});
        for (int i = 0; i < 4; ++i) {
            support->loadFile(
                "f", [&answers, i](const kestrel::ByteArray&) { ++answers[i]; },
                [&answers, i](const std::string&) { ++answers[i]; });
            support->loadWebp(
                "w", [&answers, i](const kestrel::Bitmap&) { ++answers[4 + i]; },
                [&answers, i](const std::string&) { ++answers[4 + i]; });
        }
        auto facebook = ane.getFacebook();
        facebook->initialize("app", quiet, [] {});
        facebook->setEventListener([](const std::string&, const kestrel::Value&) {});
        for (int i = 0; i < 4; ++i)
            facebook->graph("/me", "GET", kestrel::Record{},
                            [&answers, i](bool, const kestrel::Value&) { ++answers[8 + i]; });
        int tokens = 0;
        auto firebase = ane.getFirebase();
        firebase->initialize(
            quiet, [] {}, "app");
        firebase->queryToken([&tokens](bool, const std::string&) { ++tokens; });
        ane.getIronsrc()->setEventListener([](const std::string&, const kestrel::Value&) {});
        ane.getVK()->set_logger(quiet);
        ane.getOK()->set_logger(quiet);
        // The result is dropped here and for getGA: the call is made so that the wrapper exists
        // before the events come.
        ane.getNotifications();
        ane.getDebug()->initialize(quiet, false, "", [] {});
        ane.getGA();
        ane.getKochava()->initialize(quiet, "guid", [] {});

        for (const std::string& line : SplitEvents(input)) {
            // The first zero byte splits the line and later ones stay in the level: "a\0b\0c" is
            // code "a" with level "b\0c".
            const size_t zero = line.find('\0');
            if (zero == std::string::npos)
                continue;
            const std::string code = line.substr(0, zero);
            const std::string level = line.substr(zero + 1);
            // Noted before the event is sent, because the status check after it must already
            // accept this level.
            if (code == "update_status")
                updateLevels.push_back(level);
            for (const char* type : ContextTypes)
                kestrel::fuzz::mustSucceed("handling a status event",
                                           [&] { native.emit(type, code, level); });
            // The status may be any piece of any level sent so far, not just of the latest: after
            // "ab" and "cd", "b" passes and "bc" faults. An empty status passes once one update
            // was sent.
            const std::string status = support->getInstallStatus();
            bool sent = status == "unknown";
            for (const std::string& update : updateLevels)
                sent = sent || update.find(status) != std::string::npos;
            if (!sent)
                kestrel::fuzz::fault("the install status is no text the native half sent", status);
        }
        // Callbacks may come from these timers, so the counts are read only after the tick.
        kestrel::fuzz::mustSucceed("running the zero-delay timers", [&] { host.tick(1); });
        for (size_t i = 0; i < answers.size(); ++i)
            if (answers[i] > 1)
                kestrel::fuzz::fault("a load or graph request was answered twice",
                                     std::to_string(i));
        if (tokens > 1)
            kestrel::fuzz::fault("a token callback was called twice");
        // Done while the native half and the counters that the callbacks refer to are still alive.
        ane.resetForTesting();
    }
    kestrel::DebugExtension::SetExitForTesting(nullptr);
    // The native half is a local of this function, so the installed pointer has to be replaced
    // before the return destroys it.
    kestrel::platform::NativeExtension::install(previous);
    return 0;
}
