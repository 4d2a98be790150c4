/*
 * Adds itself to the global log for as long as it lives and appends what it is handed to one
 * public list, which a test reads directly or filtered by level name.
 */
#pragma once
// Test helper: a log handler that keeps every message it receives, rendered.

#include <string>
#include <vector>

#include "log/DebugFormat.h"
#include "log/Logger.h"

namespace testing_support {

struct CapturedLine {
    std::string level;
    std::string sender;
    std::string tmpl;
    std::string text;
};

class LogCapture : public kestrel::ILogHandler {
public:
    LogCapture() { kestrel::Log.addHandler(this); }
    ~LogCapture() override { kestrel::Log.removeHandler(this); }

    bool willAccept(const kestrel::LogLevel&) override { return true; }
    void log(const kestrel::LogLevel& level, std::string_view sender, std::string_view tmpl,
             const kestrel::Value& data) override {
        // The views are copied into strings and the message is rendered at once, so a line stays
        // readable after the call that logged it.
        lines.push_back({level.name(), std::string(sender), std::string(tmpl),
                         kestrel::DebugFormat::FormatMessage(tmpl, data)});
    }
    // Lines of the given level (all when empty).
    std::vector<CapturedLine> at(const std::string& level) const {
        std::vector<CapturedLine> out;
        for (const auto& l : lines)
            if (level.empty() || l.level == level)
                out.push_back(l);
        return out;
    }

    std::vector<CapturedLine> lines;
};

}  // namespace testing_support
