#pragma once
// An entry of the Amplitude client's send queue. Entries are pooled: the queue owns each one
// and gives it back with dispose once it was sent or dropped.

#include <string>

namespace kestrel {

class AnalyticsAmplitude;

class IAnalyticsData {
public:
    // Appends the entry's upload record (one JSON object) to out; the entry itself does not
    // change, so an entry sent again yields the same record.
    virtual void encode(const AnalyticsAmplitude& client, std::string& out) const = 0;
    virtual void dispose() = 0;

protected:
    ~IAnalyticsData() = default;
};

}  // namespace kestrel
