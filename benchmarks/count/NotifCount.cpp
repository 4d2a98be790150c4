// Notification updates in one process, for counting instructions under callgrind:
//   gemvale_notif_count RECORDS RUNS   RUNS updates of RECORDS records through the notification
//                                      context over the scripted native half: the payload
//                                      written and its SHA-1 digest, as the notifications
//                                      service hashes it
// It prints what it did; measure.sh subtracts the same program doing no runs.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ane/notif/NotificationsExtension.h"
#include "ane/utils/ExtensionBase.h"
#include "crypto/SHA1.h"
#include "platform/headless/ScriptedNativeExtension.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gemvale_notif_count RECORDS RUNS\n");
        return 2;
    }
    const int count = std::atoi(argv[1]);
    const int runs = std::atoi(argv[2]);
    using kestrel::platform::ScriptedNativeExtension;
    ScriptedNativeExtension::Script script;
    script.extensionId = kestrel::ExtensionBase::ExtensionID;
    for (const char* name : {"initialize", "update"})
        script.contexts["notification"].answers[name] = {
            ScriptedNativeExtension::Answer::Of(kestrel::platform::NativeValue())};
    ScriptedNativeExtension native(script);
    kestrel::platform::NativeExtension::install(&native);
    size_t payloadBytes = 0;
    {
        kestrel::NotificationsExtension notifications;
        notifications.initialize(nullptr, [&payloadBytes](const std::vector<uint8_t>& payload) {
            payloadBytes += payload.size();
            return kestrel::SHA1::hexDigest(std::span<const uint8_t>(payload));
        });
        std::vector<kestrel::NotificationRecord> records;
        for (int i = 0; i < count; ++i)
            records.push_back({i % 2 ? "daily" : "gift", "collapse-" + std::to_string(i),
                               i % 2 ? "daily" : "others",
                               "Come back and play: level " + std::to_string(i) + " waits for you",
                               1700000000 + i * 3600, 1700003600 + i * 3600, 1700086400 + i * 3600,
                               i % 5});
        for (int i = 0; i < runs; ++i)
            notifications.update("Ann", true, records);
    }
    kestrel::platform::NativeExtension::install(nullptr);
    std::printf("updates %d records %d payload bytes %zu\n", runs, count,
                runs ? payloadBytes / static_cast<size_t>(runs) : 0);
    return 0;
}
