#pragma once
// Test helper: an analytics sink that records each operation as one line of text
// ("send id {json}", "updateUser key json", "resetUser uid {json}") and keeps the properties.

#include <string>
#include <vector>

#include "analytics/IAnalytics.h"
#include "data/JsonText.h"

namespace testing_support {

class RecordingAnalytics : public kestrel::IAnalytics {
public:
    void send(const std::string& eventId, const kestrel::Value& props) override {
        lines.push_back("send " + eventId + " " + kestrel::JsonText::compact(props));
    }
    void updateUser(const std::string& key, const kestrel::Value& value) override {
        lines.push_back("updateUser " + key + " " + kestrel::JsonText::compact(value));
        props->set(key, value);
    }
    void resetUser(const std::optional<std::string>& uid, const kestrel::Record& data) override {
        lines.push_back("resetUser " + uid.value_or("null") + " " +
                        kestrel::JsonText::compact(kestrel::Value(data)));
        props = std::make_shared<kestrel::Record>(data);
    }
    std::shared_ptr<kestrel::Record> getProperties() override { return props; }

    std::vector<std::string> lines;
    std::shared_ptr<kestrel::Record> props = std::make_shared<kestrel::Record>();
};

}  // namespace testing_support
