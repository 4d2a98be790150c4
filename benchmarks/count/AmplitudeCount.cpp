// The Amplitude client's costs in one process, for counting instructions under callgrind:
//   gemvale_amplitude_count record N   N events of 20 properties recorded (copied and queued)
//                                      and each encoded into its upload record
//   gemvale_amplitude_count props N    N events recorded for a user of 50 properties, each
//                                      after a change that sets a property to the value it
//                                      holds; prints the heap allocations per event beside
//                                      those of a user of one property (the properties'
//                                      copies are the difference) and how many events share
//                                      the client's property record
// Each prints what it did; measure.sh subtracts the same program doing none.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "analytics/AnalyticsAmplitude.h"
#include "analytics/AnalyticsEvent.h"
#include "count/CountingAllocator.h"
#include "support/MemoryRecords.h"

using namespace kestrel;

namespace {

AnalyticsAmplitude::Surroundings Host() {
    AnalyticsAmplitude::Surroundings s;
    s.apiBase = "https://analytics.example.test";
    s.platform = "desktop";
    s.osName = "Linux";
    s.manufacturer = "Count";
    s.language = "en";
    s.skin = "gemvale";
    return s;
}

// Twenty properties of the kinds events carry: numbers, short texts, flags, a small list.
Record EventProps() {
    Record props;
    for (int i = 0; i < 20; ++i) {
        const std::string key = "prop_" + std::to_string(i);
        switch (i % 4) {
            case 0:
                props.append(key, Value(1000 + i));
                break;
            case 1:
                props.append(key, Value("value-" + std::to_string(i)));
                break;
            case 2:
                props.append(key, Value(i % 3 == 0));
                break;
            default:
                props.append(key, Value(ValueArray{Value(i), Value("x")}));
        }
    }
    return props;
}

// Heap allocations per event of `count` events for a user of `userProps` properties.
double AllocationsPerEvent(int count, int userProps, int& shared) {
    AnalyticsAmplitude client(100, Host());
    Record data;
    for (int i = 0; i < userProps; ++i)
        data.append("user_" + std::to_string(i), Value(i));
    client.resetUser("player-1", data);
    const Value props(EventProps());
    const long long before = gemvale_bench::AllocationCount();
    for (int i = 0; i < count; ++i) {
        client.updateUser("user_0", 0);
        client.send("Level.Complete", props);
    }
    const long long made = gemvale_bench::AllocationCount() - before;
    shared = 0;
    for (size_t i = 1; i < client.queueLength(); ++i)
        shared += static_cast<const AnalyticsEvent&>(client.queued(i)).user_props_set ==
                  client.getProperties();
    return count > 0 ? static_cast<double>(made) / count : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "record") != 0 && std::strcmp(argv[1], "props") != 0)) {
        std::fprintf(stderr, "usage: %s record|props N\n", argv[0]);
        return 2;
    }
    const int count = std::atoi(argv[2]);
    testsupport::MemoryRecords records;
    platform::LocalRecords::install(&records);
    if (std::strcmp(argv[1], "record") == 0) {
        AnalyticsAmplitude client(100, Host());
        client.resetUser("player-1", Record{{"level", 3}});
        const Value props(EventProps());
        std::string out;
        size_t bytes = 0;
        for (int i = 0; i < count; ++i) {
            client.send("Level.Complete", props);
            out.clear();
            client.queued(client.queueLength() - 1).encode(client, out);
            bytes += out.size();
        }
        std::printf("events %d record bytes %zu\n", count, count > 0 ? bytes / count : 0);
    } else {
        int shared = 0, sharedEmpty = 0;
        // The first run fills the event pool, which the later runs reuse.
        AllocationsPerEvent(count, 1, sharedEmpty);
        const double with50 = AllocationsPerEvent(count, 50, shared);
        const double without = AllocationsPerEvent(count, 1, sharedEmpty);
        std::printf("events %d allocations/event %.2f one-property %.2f shared %d of %d\n", count,
                    with50, without, shared, count);
    }
    platform::LocalRecords::install(nullptr);
    return 0;
}
