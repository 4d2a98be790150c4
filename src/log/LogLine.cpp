/*
 * Builds the text of log lines from the platform's date, the level's prefix, the sender and the
 * filled template.
 */
#include "log/LogLine.h"

#include "log/DebugFormat.h"
#include "platform/Platform.h"

namespace kestrel {

const char* LogLine::Prefix(const LogLevel& level) {
    if (level == LogLevel::TRACE)
        return "Trace:";
    if (level == LogLevel::DEBUG)
        return "Debug:";
    if (level == LogLevel::INFO)
        return "Info:";
    if (level == LogLevel::WARNING)
        return "Warning:";
    if (level == LogLevel::CRITICAL)
        return "Fatal:";
    // Reached by ERROR and by a level that matches none of the tests above.
    return "Error:";
}

// Appends piece by piece, so an exception can leave part of a line in out; the caller has to
// discard it.
void LogLine::AppendTo(std::string& out, const LogLevel& level, std::string_view sender,
                       std::string_view tmpl, const Value& data) {
    out += platform::Platform::date().now();
    out += ' ';
    out += Prefix(level);
    out += ' ';
    out += sender;
    out += ':';
    out += DebugFormat::FormatMessage(tmpl, data);
}

std::string LogLine::Startup() {
    return "====STARTUP (" + platform::Platform::date().now() + ")====";
}

}  // namespace kestrel
