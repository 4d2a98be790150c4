#pragma once
// Facebook analytics events of the web build: the page's pixel ("jsapi_fbpixel_send_event");
// the page's answer is ignored.

#include <set>

#include "analytics/IFBAConnection.h"
#include "match3/service/jsapi/JSApi.h"

namespace match3 {

class FBPixel final : public kestrel::IFBAConnection {
public:
    // The bridge must outlive the connection.
    explicit FBPixel(JSApi& api) : api_(api) {}

    void send_event(const std::string& event, const kestrel::Record& params) override;

private:
    JSApi& api_;
    std::set<std::string> refused_;
};

}  // namespace match3
