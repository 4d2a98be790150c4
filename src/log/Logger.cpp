#include "log/Logger.h"

#include <algorithm>

namespace kestrel {

Logger Log;

void Logger::addHandler(ILogHandler* handler) {
    if (std::find(handlers_.begin(), handlers_.end(), handler) == handlers_.end())
        handlers_.push_back(handler);
}

void Logger::removeHandler(ILogHandler* handler) {
    auto it = std::find(handlers_.begin(), handlers_.end(), handler);
    if (it == handlers_.end())
        return;
    if (dispatching_ > 0) {
        // A message is being handed out: blank the slot so the walk's indices stay valid.
        *it = nullptr;
        compactPending_ = true;
    } else {
        handlers_.erase(it);
    }
}

bool Logger::willAccept(const LogLevel& level) {
    for (ILogHandler* h : handlers_)
        if (h && h->willAccept(level))
            return true;
    return false;
}

void Logger::log(const LogLevel& level, std::string_view sender, std::string_view tmpl,
                 const Value& data) {
    // Handlers added while this message is handed out get the next one.
    const size_t count = handlers_.size();
    ++dispatching_;
    for (size_t i = 0; i < count; ++i) {
        ILogHandler* h = handlers_[i];
        if (!h)
            continue;
        try {
            if (h->willAccept(level))
                h->log(level, sender, tmpl, data);
        } catch (...) {
            // Logging never raises to the code that logs.
        }
    }
    if (--dispatching_ == 0 && compactPending_) {
        handlers_.erase(std::remove(handlers_.begin(), handlers_.end(), nullptr), handlers_.end());
        compactPending_ = false;
    }
}

}  // namespace kestrel
