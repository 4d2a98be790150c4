#pragma once
// The fan-out sink of the application builds: every event and user change goes to each
// member in the order added. It keeps the user properties itself and never asks its members
// for theirs, nor gives them a listener. An error raised by a member reaches the caller and
// the members after it are not called.

#include <memory>
#include <vector>

#include "analytics/IAnalytics.h"

namespace kestrel {

class AnalyticsMulticast final : public IAnalytics {
public:
    // Appends a member; members are never removed. A null member is refused.
    void addInstance(std::shared_ptr<IAnalytics> instance);

    void send(const std::string& eventId, const Value& props) override;
    void updateUser(const std::string& key, const Value& value) override;
    void resetUser(const std::optional<std::string>& uid, const Record& data) override;
    std::shared_ptr<Record> getProperties() override { return props_; }

private:
    std::vector<std::shared_ptr<IAnalytics>> instances_;
    std::shared_ptr<Record> props_ = std::make_shared<Record>();
};

}  // namespace kestrel
