#pragma once
// A log handler and log buffer over the page: every line goes to the page host's "log" call,
// and the collected log is the page's.

#include "log/Logger.h"
#include "utils/ByteArray.h"

namespace match3 {

class JSLogHandler : public kestrel::ILogHandler, public kestrel::ILogBuffer {
public:
    static constexpr size_t BUFFER_CAPACITY = 1048576;

    JSLogHandler();

    // True exactly when the page host exists.
    bool willAccept(const kestrel::LogLevel& level) override;
    void log(const kestrel::LogLevel& level, std::string_view sender, std::string_view tmpl,
             const kestrel::Value& data) override;
    // The page's collected log as UTF-8 bytes, in the one reusable buffer.
    kestrel::ByteArray getCollectedLog() override;

private:
    kestrel::ByteArray buffer_;
};

}  // namespace match3
