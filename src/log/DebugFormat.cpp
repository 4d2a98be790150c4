/*
 * Turns a value into text by its type and fills message templates with such texts. FormatMessage
 * makes one pass over the template, noting the keys it meets, then a second pass over the record
 * to append the fields that were not mentioned. Filled-in text is not scanned again, so a value
 * containing "$(x)" appears as it is.
 */
#include "log/DebugFormat.h"

#include <vector>

#include "data/JsonText.h"
#include "data/NumberText.h"
#include "error/Error.h"

namespace kestrel {

std::string DebugFormat::Format(const Value& value) {
    switch (value.type()) {
        case Value::Type::Undefined:
        case Value::Type::Null:
            return "null";
        case Value::Type::String:
            return value.asString();
        case Value::Type::Number:
            return NumberText::format(value.asNumber());
        case Value::Type::Error:
            try {
                // Rethrowing is the way to reach the object behind an exception_ptr; the handlers
                // then pick the text by its type.
                std::rethrow_exception(value.asError());
            } catch (const Error& e) {
                // No portable stack trace is available for C++ exceptions; the text ends the line.
                return e.toString() + "\n";
            } catch (const std::exception& e) {
                return std::string("Error: ") + e.what() + "\n";
            } catch (...) {
                return "Error: unknown\n";
            }
        default:
            return JsonText::compact(value);
    }
}

std::string DebugFormat::FormatMessage(std::string_view tmpl, const Value& data) {
    // Data that is not a record leaves this null: placeholders then print "null" and no extras
    // follow.
    const Record* record = data.isRecord() ? data.asRecord().get() : nullptr;
    std::string out;
    out.reserve(tmpl.size() + 16);
    std::vector<std::string_view> used;
    size_t i = 0;
    while (i < tmpl.size()) {
        if (tmpl[i] == '$' && i + 1 < tmpl.size() && tmpl[i + 1] == '(') {
            size_t close = tmpl.find(')', i + 2);
            // An empty "$()" or a "$(" with no closing bracket is not a placeholder and is copied
            // as plain text.
            if (close != std::string_view::npos && close > i + 2) {
                std::string_view key = tmpl.substr(i + 2, close - i - 2);
                const Value* v = record ? record->find(key) : nullptr;
                out += v ? Format(*v) : "null";
                // The views point into tmpl, which outlives this call's use of them.
                used.push_back(key);
                i = close + 1;
                continue;
            }
        }
        out += tmpl[i++];
    }
    if (record) {
        bool first = true;
        for (const auto& [key, v] : *record) {
            bool wasUsed = false;
            for (std::string_view u : used)
                if (u == key)
                    wasUsed = true;
            if (wasUsed)
                continue;
            // With x=1, y=2 and z=3, the template "a $(x)" gives "a 1 extra: y=2,z=3".
            out += first ? " extra: " : ",";
            first = false;
            out += key;
            out += '=';
            out += Format(v);
        }
    }
    return out;
}

}  // namespace kestrel
