#pragma once
// The line form shared by the file and memory logs:
// "<date text> <prefix> <sender>:<filled template>", e.g.
// "Thu Jan 1 00:00:00 GMT+0000 1970 Info: app:PreInit". The line feed is the writer's.

#include <string>
#include <string_view>

#include "data/Value.h"
#include "log/LogLevel.h"

namespace kestrel {

struct LogLine {
    // "Trace:", "Debug:", "Info:", "Warning:", "Error:" or "Fatal:" (critical).
    static const char* Prefix(const LogLevel& level);
    // Appends the line to out, the date text read from the platform now.
    static void AppendTo(std::string& out, const LogLevel& level, std::string_view sender,
                         std::string_view tmpl, const Value& data);
    // "====STARTUP (<date text>)====", the first line a file log writes in each run.
    static std::string Startup();
};

}  // namespace kestrel
