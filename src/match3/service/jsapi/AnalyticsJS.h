#pragma once
// The analytics sink of the web build: every operation goes to the hosting page
// ("jsapi_analytics_send", "jsapi_analytics_update_user", "jsapi_analytics_reset_user"), the
// page's answers are ignored, and the user properties are kept here as well. Analytics never
// stops the game: a page that lacks a function or whose function throws is logged once per
// function and the event is dropped.

#include <set>

#include "analytics/IAnalytics.h"
#include "match3/service/jsapi/JSApi.h"

namespace match3 {

class AnalyticsJS final : public kestrel::IAnalytics {
public:
    // The bridge must outlive the sink.
    explicit AnalyticsJS(JSApi& api) : api_(api) {}

    void send(const std::string& eventId, const kestrel::Value& props) override;
    void updateUser(const std::string& key, const kestrel::Value& value) override;
    void resetUser(const std::optional<std::string>& uid, const kestrel::Record& data) override;
    std::shared_ptr<kestrel::Record> getProperties() override { return props_; }

    // Calls the page and drops its answer; a late answer's failure is not reported as uncaught.
    // A call that fails is logged with a warning, once for each function named in refused.
    static void Tell(JSApi& api, const std::string& name, const kestrel::ValueArray& args,
                     std::set<std::string>& refused);

private:
    JSApi& api_;
    std::set<std::string> refused_;
    std::shared_ptr<kestrel::Record> props_ = std::make_shared<kestrel::Record>();
};

}  // namespace match3
