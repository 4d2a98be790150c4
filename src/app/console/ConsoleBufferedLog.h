#pragma once
// The console's log: a log handler that keeps the newest lines of every level as markup for
// the console's log field, in a ring of fixed capacity. A line is one font element in the
// level's colour: "[" level "] " sender ":" template, with sender and template escaped and
// each "$(name)" placeholder replaced by the data entry of that name (null, numbers and texts
// bold; other values as the debug format gives them; a missing entry, or no data at all, a
// plain null). Entries the template does not name are not shown. Error and critical lines
// tell the console after they are stored, so that a console opened by them shows them.
//
// Developer builds only.

#if defined(GEMVALE_DEVELOPER)

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "log/Logger.h"

namespace kestrel {

class Console;

class ConsoleBufferedLog : public ILogHandler {
public:
    // A capacity of at least 1; the console, when given, is told of every line stored.
    ConsoleBufferedLog(int32_t bufferSize, Console* console);

    bool willAccept(const LogLevel&) override { return true; }
    void log(const LogLevel& level, std::string_view sender, std::string_view tmpl,
             const Value& data) override;

    // Stores one line of markup; the 81st line of 80 overwrites the oldest.
    void addLine(std::string html);
    // The text escaped, in a font element of the colour ("#" and lower-case hexadecimal
    // without leading zeros).
    void addPlainText(uint32_t color, std::string_view text);

    int32_t bufferSize() const { return bufferSize_; }
    int32_t length() const { return size_; }
    // The line at the position, 0 being the newest; a position outside 0 to length - 1 is
    // refused.
    const std::string& at(int32_t index) const;

    // The markup of one log line, as log stores it.
    static std::string Format(const LogLevel& level, std::string_view sender, std::string_view tmpl,
                              const Value& data);
    // Appends the text with "&", "<" and ">" as entities.
    static void AppendEscaped(std::string& out, std::string_view text);
    // The level's colour attribute ("#4D84FF" for debug, ...).
    static const char* ColorOf(const LogLevel& level);

private:
    static void FormatInto(std::string& out, const LogLevel& level, std::string_view sender,
                           std::string_view tmpl, const Value& data);
    // Makes the slot at end the newest line.
    void commit();

    int32_t bufferSize_;
    std::vector<std::string> messages_;
    int32_t end_ = 0;
    int32_t size_ = 0;
    Console* console_;
};

}  // namespace kestrel

#endif
