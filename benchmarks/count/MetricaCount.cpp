// AppMetrica events of the Yandex network in one process, for counting instructions under
// callgrind:
//   gemvale_metrica_count PROPS RUNS   RUNS times: an event of PROPS plain properties sent
//                                      (copied, written as JSON and handed to the native call)
// It prints what it did; measure.sh subtracts the same program sending nothing.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ane/utils/ExtensionBase.h"
#include "data/Value.h"
#include "match3/service/ads/YandexMobile.h"
#include "platform/headless/ScriptedNativeExtension.h"
#include "promise/Promise.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gemvale_metrica_count PROPS RUNS\n");
        return 2;
    }
    const int props = std::atoi(argv[1]);
    const int runs = std::atoi(argv[2]);
    using kestrel::platform::ScriptedNativeExtension;
    ScriptedNativeExtension::Script script;
    script.extensionId = kestrel::ExtensionBase::ExtensionID;
    // Every call answers null at once, so AppMetrica works after the first processing.
    script.unscripted = [](const std::string&, const std::string&) {};
    script.contexts["yandex"];
    ScriptedNativeExtension native(script);
    kestrel::platform::NativeExtension::install(&native);
    size_t sent = 0;
    {
        match3::YandexMobile yandex(kestrel::Value(kestrel::Record{{"metrica_id", "key"}}));
        for (int i = 0;
             i < 10 && yandex.metricaStatus() == match3::YandexMobile::METRICA_STATUS_INIT; ++i)
            kestrel::Promise::Process();
        kestrel::Record record;
        for (int i = 0; i < props; ++i) {
            const std::string key = "property_" + std::to_string(i);
            if (i % 2)
                record.append(key, kestrel::Value(static_cast<double>(i)));
            else
                record.append(key, kestrel::Value("value " + std::to_string(i)));
        }
        const kestrel::Value event(std::move(record));
        for (int i = 0; i < runs; ++i)
            yandex.send("Level.Complete", event);
        for (const auto& call : native.calls())
            sent += call.name == "metrica_send_event";
        std::printf("status %d events %d properties %d sent %zu\n",
                    static_cast<int>(yandex.metricaStatus()), runs, props, sent);
    }
    kestrel::platform::NativeExtension::install(nullptr);
    return 0;
}
