/*
 * Turns log calls and console output into lines of markup and keeps the newest in a ring of
 * strings. log formats straight into the slot at end_, while addPlainText builds a line and passes
 * it to addLine; both finish in commit, which advances the ring and tells the console. at reads
 * backwards from end_, so callers see positions by age and not by slot. Text from outside has to
 * be escaped before it is stored, because the console joins the lines into one markup string.
 */
#include "app/console/ConsoleBufferedLog.h"

#if defined(GEMVALE_DEVELOPER)

#include "app/console/Console.h"
#include "data/NumberText.h"
#include "error/Error.h"
#include "log/DebugFormat.h"

namespace kestrel {
namespace {

// Lets FormatInto look up ordinary names directly, without building a temporary string.
bool NeedsEscape(std::string_view text) {
    for (char c : text)
        if (c == '&' || c == '<' || c == '>')
            return true;
    return false;
}

// A null pointer means the entry is missing and gives a plain null, while an entry that exists and
// holds null gives a bold one.
void AppendEntry(std::string& out, const Value* entry) {
    if (!entry) {
        out += "null";
        return;
    }
    switch (entry->type()) {
        case Value::Type::Undefined:
        case Value::Type::Null:
            out += "<b>null</b>";
            return;
        case Value::Type::Number:
            out += "<b>";
            out += NumberText::format(entry->asNumber());
            out += "</b>";
            return;
        case Value::Type::String:
            out += "<b>";
            ConsoleBufferedLog::AppendEscaped(out, entry->asString());
            out += "</b>";
            return;
        default:
            // No request record travels in log data here, so no entry is shown as a link.
            ConsoleBufferedLog::AppendEscaped(out, DebugFormat::Format(*entry));
            return;
    }
}

}  // namespace

ConsoleBufferedLog::ConsoleBufferedLog(int32_t bufferSize, Console* console)
    : bufferSize_(bufferSize), console_(console) {
    // Must be checked before the resize: a negative size would turn into a huge unsigned one, and
    // 0 would make commit divide by zero.
    if (bufferSize < 1)
        throw Error("the console log holds at least one line, not " + std::to_string(bufferSize));
    messages_.resize(static_cast<size_t>(bufferSize));
}

const char* ConsoleBufferedLog::ColorOf(const LogLevel& level) {
    if (level == LogLevel::DEBUG)
        return "#4D84FF";
    if (level == LogLevel::TRACE)
        return "#9F9F9F";
    if (level == LogLevel::WARNING)
        return "#FFF01C";
    if (level == LogLevel::ERROR || level == LogLevel::CRITICAL)
        return "#FF6464";
    // Levels not named above are white.
    return "#FFFFFF";
}

// Copies unchanged runs in one piece: for a<b it appends a, the entity, then b. Working on bytes
// is fine for UTF-8, whose multi-byte sequences contain no ASCII bytes.
void ConsoleBufferedLog::AppendEscaped(std::string& out, std::string_view text) {
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char* entity = c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : nullptr;
        if (!entity)
            continue;
        out.append(text.data() + start, i - start);
        out += entity;
        start = i + 1;
    }
    out.append(text.data() + start, text.size() - start);
}

void ConsoleBufferedLog::FormatInto(std::string& out, const LogLevel& level,
                                    std::string_view sender, std::string_view tmpl,
                                    const Value& data) {
    const Record* record = data.isRecord() ? data.asRecord().get() : nullptr;
    out += "<font color=\"";
    out += ColorOf(level);
    out += "\">[";
    out += level.name();
    out += "] ";
    AppendEscaped(out, sender);
    out += ':';
    // Escaping makes no "$", "(" or ")", so the placeholders of the escaped template are those
    // of the template itself, with their names escaped.
    size_t i = 0, plain = 0;
    while (i + 1 < tmpl.size()) {
        if (tmpl[i] != '$' || tmpl[i + 1] != '(') {
            ++i;
            continue;
        }
        // The name runs to the first closing parenthesis, whatever stands between. Without one the
        // loop ends, and the rest is written as plain text.
        const size_t close = tmpl.find(')', i + 2);
        if (close == std::string_view::npos)
            break;
        // An empty name is no placeholder; plain stays put, so the three characters come out as
        // they are.
        if (close == i + 2) {
            i += 2;
            continue;
        }
        AppendEscaped(out, tmpl.substr(plain, i - plain));
        std::string_view name = tmpl.substr(i + 2, close - i - 2);
        const Value* entry = nullptr;
        if (record) {
            if (NeedsEscape(name)) {
                std::string escaped;
                AppendEscaped(escaped, name);
                entry = record->find(escaped);
            } else {
                entry = record->find(name);
            }
        }
        AppendEntry(out, entry);
        i = plain = close + 1;
    }
    // plain may equal the template's length here, which substr allows and answers with an empty
    // view.
    AppendEscaped(out, tmpl.substr(plain));
    out += "</font>";
}

std::string ConsoleBufferedLog::Format(const LogLevel& level, std::string_view sender,
                                       std::string_view tmpl, const Value& data) {
    std::string out;
    FormatInto(out, level, sender, tmpl, data);
    return out;
}

// Once the ring is full, the slot at end_ is the oldest line, which this one replaces.
void ConsoleBufferedLog::log(const LogLevel& level, std::string_view sender, std::string_view tmpl,
                             const Value& data) {
    // The slot's text is formatted in place, so a full ring reuses its lines' storage.
    std::string& slot = messages_[static_cast<size_t>(end_)];
    slot.clear();
    FormatInto(slot, level, sender, tmpl, data);
    commit();
    if (console_ && (level == LogLevel::ERROR || level == LogLevel::CRITICAL))
        console_->notifyError();
}

// The text is stored as given, so a caller must have escaped it. Lines added this way do not reach
// notifyError, whatever their colour.
void ConsoleBufferedLog::addLine(std::string html) {
    messages_[static_cast<size_t>(end_)] = std::move(html);
    commit();
}

void ConsoleBufferedLog::commit() {
    if (size_ < bufferSize_)
        ++size_;
    // In a ring of 80, slot 79 is followed by slot 0.
    end_ = (end_ + 1) % bufferSize_;
    if (console_)
        console_->onLineAdded();
}

void ConsoleBufferedLog::addPlainText(uint32_t color, std::string_view text) {
    static const char* const digits = "0123456789abcdef";
    std::string hex;
    // Takes the lowest digit first and inserts each next one in front: 0x1a yields a, then 1a.
    // Colour 0 never enters the loop and is handled below.
    for (uint32_t rest = color; rest != 0; rest >>= 4)
        hex.insert(hex.begin(), digits[rest & 15]);
    if (hex.empty())
        hex = "0";
    std::string line = "<font color=\"#" + hex + "\">";
    AppendEscaped(line, text);
    line += "</font>";
    addLine(std::move(line));
}

const std::string& ConsoleBufferedLog::at(int32_t index) const {
    if (index < 0 || index >= size_)
        throw Error("no console line at " + std::to_string(index) + " of " + std::to_string(size_));
    // Adding bufferSize_ keeps the sum from going negative: with 80 slots and end_ at 0, index 0
    // gives slot 79 and index 79 gives slot 0. The reference points into the ring, so its text
    // changes once the slot is reused.
    return messages_[static_cast<size_t>((end_ - index - 1 + bufferSize_) % bufferSize_)];
}

}  // namespace kestrel

#endif
