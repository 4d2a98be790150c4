#pragma once
// The process-wide logger. It neither filters nor formats: each message goes to every
// handler that accepts its level, and handlers render the template themselves.

#include <memory>
#include <string_view>
#include <vector>

#include "data/Value.h"
#include "log/LogLevel.h"
#include "utils/ByteArray.h"

namespace kestrel {

class ILogHandler {
public:
    virtual ~ILogHandler() = default;
    virtual bool willAccept(const LogLevel& level) = 0;
    virtual void log(const LogLevel& level, std::string_view sender, std::string_view tmpl,
                     const Value& data) = 0;
};

// A log that can hand out what it collected, oldest first, as UTF-8 text.
class ILogBuffer {
public:
    virtual ~ILogBuffer() = default;
    virtual ByteArray getCollectedLog() = 0;
};

class Logger : public ILogHandler {
public:
    // Handlers are held by identity and not owned; a handler removes itself before it dies.
    void addHandler(ILogHandler* handler);
    void removeHandler(ILogHandler* handler);
    void setLogBuffer(ILogBuffer* buffer) { buffer_ = buffer; }
    ILogBuffer* getLogBuffer() const { return buffer_; }

    bool willAccept(const LogLevel& level) override;
    // Never raises: a failing handler loses the message.
    void log(const LogLevel& level, std::string_view sender, std::string_view tmpl,
             const Value& data = Value()) override;

    void trace(std::string_view sender, std::string_view tmpl, const Value& data = Value()) {
        log(LogLevel::TRACE, sender, tmpl, data);
    }
    void debug(std::string_view sender, std::string_view tmpl, const Value& data = Value()) {
        log(LogLevel::DEBUG, sender, tmpl, data);
    }
    void info(std::string_view sender, std::string_view tmpl, const Value& data = Value()) {
        log(LogLevel::INFO, sender, tmpl, data);
    }
    void warning(std::string_view sender, std::string_view tmpl, const Value& data = Value()) {
        log(LogLevel::WARNING, sender, tmpl, data);
    }
    void error(std::string_view sender, std::string_view tmpl, const Value& data = Value()) {
        log(LogLevel::ERROR, sender, tmpl, data);
    }
    void critical(std::string_view sender, std::string_view tmpl, const Value& data = Value()) {
        log(LogLevel::CRITICAL, sender, tmpl, data);
    }

private:
    std::vector<ILogHandler*> handlers_;  // null: removed while a message was handed out
    ILogBuffer* buffer_ = nullptr;
    int dispatching_ = 0;
    bool compactPending_ = false;
};

// The one logger of the process.
extern Logger Log;

}  // namespace kestrel
