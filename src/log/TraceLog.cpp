/*
 * Prints messages to standard error when GEMVALE_DEVELOPER is defined and otherwise compiles to an
 * empty log method.
 */
#include "log/TraceLog.h"

#ifdef GEMVALE_DEVELOPER
#include <cstdio>
#include <string>

#include "log/LogLine.h"
#endif

namespace kestrel {

#ifdef GEMVALE_DEVELOPER
void TraceLog::log(const LogLevel& level, std::string_view sender, std::string_view tmpl,
                   const Value& data) {
    try {
        std::string line;
        LogLine::AppendTo(line, level, sender, tmpl, data);
        line += '\n';
        // The line is completed first and written in one call, so a message that fails to format
        // prints nothing.
        std::fwrite(line.data(), 1, line.size(), stderr);
    } catch (...) {
        // Logging never raises to the code that logs.
    }
}
#else
void TraceLog::log(const LogLevel&, std::string_view, std::string_view, const Value&) {}
#endif

}  // namespace kestrel
