/*
 * Builds ad outcomes, either from values the caller already has or from a page's loosely typed
 * answer. The named makers fix the status and turn errors into text, while FromAsync reads the
 * answer field by field through helpers that tolerate absent or mistyped values and then calls the
 * constructor directly. Both routes end in a shared AdResult.
 */
#include "match3/service/ads/AdResult.h"

#include <cmath>

#include "log/DebugFormat.h"
#include "promise/Promise.h"

namespace match3 {

using kestrel::Value;

namespace {

// A text field of the page's answer as it is; absent or null gives null, another type its
// text form.
Value TextField(const kestrel::Record& answer, const char* key) {
    const Value* v = answer.find(key);
    if (!v || v->isNullish())
        return Value(nullptr);
    return v->isString() ? *v : Value(kestrel::DebugFormat::Format(*v));
}

// The click count as a 32-bit integer, the fraction cut; -1 when absent or not a number.
int32_t Clicks(const kestrel::Record& answer) {
    const Value* v = answer.find("clicks");
    // NaN has to be stopped here: it would pass both range checks below, and converting it to
    // int32_t is undefined.
    if (!v || !v->isNumber() || !std::isfinite(v->asNumber()))
        return -1;
    // 2.9 gives 2, and -0.5 gives 0, which reads as clicks detected but none made. The limits are
    // tested before the cast because an out-of-range conversion is undefined; 3e9 gives
    // 2147483647.
    const double n = std::trunc(v->asNumber());
    if (n > 2147483647.0)
        return 2147483647;
    if (n < -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int32_t>(n);
}

Value AsText(const Value& reason) {
    return reason.isString() ? reason : Value(kestrel::DebugFormat::Format(reason));
}

}  // namespace

AdResult::AdResult(std::string status, Value source, Value error, int32_t clicks)
    : status_(std::move(status)),
      source_(std::move(source)),
      error_(std::move(error)),
      clickCount_(clicks) {}

std::shared_ptr<AdResult> AdResult::Success(const Value& source, int32_t clicks) {
    return std::make_shared<AdResult>(StatusSuccess, source, Value(nullptr), clicks);
}

std::shared_ptr<AdResult> AdResult::Failed(const Value& error, int32_t clicks) {
    return std::make_shared<AdResult>(StatusFailed, Value(nullptr), AsText(error), clicks);
}

std::shared_ptr<AdResult> AdResult::Blocked(const Value& error, int32_t clicks) {
    return std::make_shared<AdResult>(StatusBlocked, Value(nullptr), AsText(error), clicks);
}

std::shared_ptr<AdResult> AdResult::Canceled(int32_t clicks) {
    return std::make_shared<AdResult>(StatusCanceled, Value(nullptr), Value(nullptr), clicks);
}

kestrel::PromisePtr AdResult::FromAsync(const kestrel::PromisePtr& answer) {
    return answer->then(
        [](const Value& v) -> Value {
            if (!v.isRecord())
                return Value(
                    Failed("the ad answer " + kestrel::DebugFormat::Format(v) + " is no object"));
            const kestrel::Record& r = *v.asRecord();
            const Value status = TextField(r, "status");
            // A missing or null status counts as failed. Other text is kept unchecked, even when
            // it equals none of the Status constants.
            return Value(std::make_shared<AdResult>(
                status.isString() ? status.asString() : std::string(StatusFailed),
                TextField(r, "source"), TextField(r, "error"), Clicks(r)));
        },
        [](const Value& reason) -> Value {
            return Value(Failed(kestrel::DebugFormat::Format(reason)));
        });
}

}  // namespace match3
