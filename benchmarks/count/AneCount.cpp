// Answers of pending native requests in one process, for counting instructions under
// callgrind:
//   gemvale_ane_count KIB RUNS   RUNS times: a pending request with two listeners answered by
//                                an "$async_result" of KIB KiB of JSON (format 1), parsed and
//                                delivered to both
// It prints what it did; measure.sh subtracts the same program doing no runs.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ane/ANEFuture.h"
#include "ane/utils/ExtensionBase.h"
#include "platform/headless/ScriptedNativeExtension.h"

namespace {

class CountingExtension : public kestrel::ExtensionBase {
public:
    CountingExtension() : ExtensionBase("count") {}
};

// A JSON array of records of about `bytes` bytes.
std::string Payload(size_t bytes) {
    std::string json = "[";
    for (int i = 0; json.size() + 40 < bytes; ++i) {
        if (i)
            json += ",";
        json +=
            "{\"id\":" + std::to_string(i) + ",\"name\":\"item number " + std::to_string(i) + "\"}";
    }
    json += "]";
    return json;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gemvale_ane_count KIB RUNS\n");
        return 2;
    }
    const size_t bytes = static_cast<size_t>(std::atoi(argv[1])) * 1024;
    const int runs = std::atoi(argv[2]);
    kestrel::platform::ScriptedNativeExtension::Script script;
    script.extensionId = kestrel::ExtensionBase::ExtensionID;
    script.contexts["count"];
    kestrel::platform::ScriptedNativeExtension native(script);
    kestrel::platform::NativeExtension::install(&native);
    CountingExtension extension;
    const std::string json = Payload(bytes);
    const std::string level = "1$1$1$" + json;
    size_t delivered = 0;
    for (int i = 0; i < runs; ++i) {
        kestrel::ANEFuturePtr future = kestrel::ANEFuture::Make("1");
        for (int listener = 0; listener < 2; ++listener)
            future->listen([&delivered](bool success, const kestrel::Value& data) {
                if (success && data.isArray())
                    delivered += data.asArray()->size();
            });
        native.emit("count", "$async_result", level);
    }
    kestrel::platform::NativeExtension::install(nullptr);
    std::printf("answers %d json %zu bytes items delivered %zu\n", runs, json.size(), delivered);
    return 0;
}
