#include "log/Logger.h"

#include <algorithm>

namespace kestrel {

Logger Log;

void Logger::addHandler(ILogHandler* handler) {
    if (std::find(handlers_.begin(), handlers_.end(), handler) == handlers_.end())
        handlers_.push_back(handler);
}

void Logger::removeHandler(ILogHandler* handler) {
    handlers_.erase(std::remove(handlers_.begin(), handlers_.end(), handler), handlers_.end());
}

bool Logger::willAccept(const LogLevel& level) {
    for (ILogHandler* h : handlers_)
        if (h->willAccept(level)) return true;
    return false;
}

void Logger::log(const LogLevel& level, std::string_view sender, std::string_view tmpl,
                 const Value& data) {
    // A handler may add or remove handlers while logging; walk a copy.
    std::vector<ILogHandler*> current = handlers_;
    for (ILogHandler* h : current) {
        if (std::find(handlers_.begin(), handlers_.end(), h) == handlers_.end()) continue;
        try {
            if (h->willAccept(level)) h->log(level, sender, tmpl, data);
        } catch (...) {
            // Logging never raises to the code that logs.
        }
    }
}

}  // namespace kestrel
