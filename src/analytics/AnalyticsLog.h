#pragma once
// The sink in use while none is installed: it logs every operation at info level (sender
// "analytics") and keeps the user properties it is given, so nothing is lost silently.

#include "analytics/IAnalytics.h"

namespace kestrel {

class AnalyticsLog final : public IAnalytics {
public:
    void send(const std::string& eventId, const Value& props) override;
    void updateUser(const std::string& key, const Value& value) override;
    void resetUser(const std::optional<std::string>& uid, const Record& data) override;
    std::shared_ptr<Record> getProperties() override { return props_; }

private:
    std::shared_ptr<Record> props_ = std::make_shared<Record>();
};

}  // namespace kestrel
