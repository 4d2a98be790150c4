#pragma once
// The outcome of one advertisement operation. Providers fulfil their promises with one for
// every ordinary outcome, failures included; it travels in a Value as a native object.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "data/Value.h"
#include "promise/PromiseBase.h"

namespace match3 {

class AdResult : public kestrel::Object {
public:
    static constexpr const char* StatusSuccess = "success";
    static constexpr const char* StatusFailed = "failed";
    static constexpr const char* StatusBlocked = "failed-blocked";
    static constexpr const char* StatusCanceled = "canceled";

    AdResult(std::string status, kestrel::Value source, kestrel::Value error, int32_t clicks = -1);

    static std::shared_ptr<AdResult> Success(const kestrel::Value& source, int32_t clicks = -1);
    // A reason that is no text is stored as its text form.
    static std::shared_ptr<AdResult> Failed(const kestrel::Value& error, int32_t clicks = -1);
    static std::shared_ptr<AdResult> Blocked(const kestrel::Value& error, int32_t clicks = -1);
    static std::shared_ptr<AdResult> Canceled(int32_t clicks = -1);
    // The promise of a page's answer {status, source, error, clicks} as a promise of an
    // AdResult that never rejects: a rejection, or an answer that is no object, becomes a
    // failed result with the reason as text.
    static kestrel::PromisePtr FromAsync(const kestrel::PromisePtr& answer);

    const std::string& getStatus() const { return status_; }
    // Text or null.
    const kestrel::Value& getSource() const { return source_; }
    const kestrel::Value& getError() const { return error_; }
    double getPreloadTime() const { return preloadTime_; }
    void setPreloadTime(double ms) { preloadTime_ = ms; }
    bool doesDetectClicks() const { return clickCount_ >= 0; }
    int32_t getClickCount() const { return clickCount_ < 0 ? 0 : clickCount_; }

    static constexpr const char* ClassName = "match3::AdResult";
    std::string className() const override { return ClassName; }

private:
    std::string status_;
    kestrel::Value source_;
    kestrel::Value error_;
    double preloadTime_ = std::numeric_limits<double>::quiet_NaN();
    int32_t clickCount_;
};

}  // namespace match3
