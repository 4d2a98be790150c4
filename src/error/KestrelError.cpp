#include "error/KestrelError.h"

#include "log/DebugFormat.h"
#include "log/Logger.h"

namespace kestrel {

KestrelError::KestrelError(std::string what, std::string why, std::shared_ptr<Record> params)
    : Error(why, "KestrelError"),
      what_(std::move(what)),
      why_(std::move(why)),
      params_(std::move(params)) {
    // The message as it reads, its template filled, then the parameters themselves.
    Log.warning(
        "error", "KestrelError $(what) generated: $(why) [$(args)]",
        Record{{"what", what_},
               {"why", DebugFormat::FormatMessage(why_, params_ ? Value(params_) : Value())},
               {"args", DebugFormat::Format(params_ ? Value(params_) : Value(nullptr))}});
}

Value KestrelError::getParam(std::string_view key) const {
    if (!params_)
        return Value();
    const Value* v = params_->find(key);
    return v ? *v : Value();
}

KestrelError& KestrelError::withParam(std::string key, Value value) {
    if (!params_)
        params_ = std::make_shared<Record>();
    params_->set(std::move(key), std::move(value));
    return *this;
}

std::string KestrelError::toString() const {
    return what_ + ": " + DebugFormat::FormatMessage(why_, params_ ? Value(params_) : Value());
}

}  // namespace kestrel
