#pragma once
// One recorded analytics event, as the Amplitude client queues it: a deep copy of the event's
// properties taken when it was recorded, and the user-property record current then (shared,
// not copied: the client copies its record before changing it once an event refers to it).
// Events come from a free list: Make takes one, dispose gives it back.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "analytics/IAnalyticsData.h"
#include "data/Value.h"

namespace kestrel {

template <class T>
class FreeList;

class AnalyticsEvent final : public IAnalyticsData {
public:
    // The event of eventId recorded now (wall clock) under the next event counter. props is a
    // record or null (an empty record); it is deep-copied, and a true with_device_info is
    // taken out of the copy and marks the event for device information. Raises "cannot slice
    // '<class>'" for properties that are not plain data, and a TypeError naming the event
    // for properties that are not a record; nothing is taken from the pool then.
    static AnalyticsEvent* Make(double session_id, std::optional<std::string> uid,
                                std::string eventId, const Value& props,
                                std::shared_ptr<const Record> user_props);

    void encode(const AnalyticsAmplitude& client, std::string& out) const override;
    std::string encode(const AnalyticsAmplitude& client) const;
    void dispose() override;

    // The counter the next event gets; tests start it over.
    static uint32_t NextEventId();
    static void ResetCounterForTesting();

    std::optional<std::string> uid;
    std::string event;
    Record props;
    std::shared_ptr<const Record> user_props_set;
    double timestamp = 0;
    double session_id = 0;
    uint32_t event_id = 0;
    bool attachDeviceInfo = false;

private:
    friend class FreeList<AnalyticsEvent>;
    AnalyticsEvent() = default;
    ~AnalyticsEvent() = default;
};

}  // namespace kestrel
