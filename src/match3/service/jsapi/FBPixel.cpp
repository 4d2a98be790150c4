/*
 * Sends pixel events through AnalyticsJS::Tell with its own refused set, so its warnings are
 * counted separately.
 */
#include "match3/service/jsapi/FBPixel.h"

#include "match3/service/jsapi/AnalyticsJS.h"

namespace match3 {

void FBPixel::send_event(const std::string& event, const kestrel::Record& params) {
    AnalyticsJS::Tell(api_, "fbpixel_send_event", {event, kestrel::Value(params)}, refused_);
}

}  // namespace match3
