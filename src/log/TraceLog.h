#pragma once
// The developer console log: in developer builds every message is printed to standard error
// in the log line form; in other builds it writes nothing.

#include "log/Logger.h"

namespace kestrel {

class TraceLog : public ILogHandler {
public:
    TraceLog() = default;

    bool willAccept(const LogLevel&) override { return true; }
    void log(const LogLevel& level, std::string_view sender, std::string_view tmpl,
             const Value& data) override;
};

}  // namespace kestrel
